#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/frame_painter.h"
#include "hosts/picture_scaling.h"
#include "platform/display/display.h"
#include "platform/input/input.h"
#include "platform/processes/terminal.h"

namespace pb::hosts {

// One picture area of the web page, as the page script (src/app/web/page.js) names them.
enum class WebSurface { Program = 0, Help = 1 };

// The program in a browser page: the picture in a <canvas> of the page, scaled sharply to
// the room the page gives it (whole multiples where they fit, as in the desktop window), the
// page's pointer and key events as host events, and waits that give the browser its turn
// (ASYNCIFY), sleeping until an event comes or the time is up.
class WebHost : public platform::Display, public platform::Input, public platform::Terminal {
 public:
  explicit WebHost(WebSurface surface = WebSurface::Program);

  // Display: the canvas, the page's title and its live region
  bool openDisplay() override;
  void closeDisplay() override;
  void present(const platform::Frame& frame) override;
  void setTitle(std::string_view title) override;
  void describe(std::string_view words) override;
  // Input: the page's pointer and key events, and its on-screen keyboard
  void pollEvents(std::vector<platform::HostEvent>& out) override;
  void waitEvents(std::vector<platform::HostEvent>& out, int timeoutMs) override;
  bool hasPointingDevice() override { return true; }
  void warpPointer(int x, int y) override;
  void awaitKeys(bool waiting) override;
  // Terminal: a text area of the page
  void writeTerminal(std::string_view text) override;

 private:
  void redraw();
  void show(const std::vector<platform::PixelRect>& rects, const Placement& place);
  // The canvas's own pixels (its buffer), and how large the page shows it.
  Placement canvasPlace(Placement& shown);
  void takePageEvents(std::vector<platform::HostEvent>& out);
  void noteShift(int modifiers, std::vector<platform::HostEvent>& out);
  void giveTheBrowserItsTurn();

  int surface_;
  bool open_ = false;
  int pictureHeight_ = 480;
  FramePainter painter_;                      // RGBA bytes in memory order, for the canvas
  std::vector<platform::HostEvent> pending_;  // what the host itself caused (a warp)
  double lastTurn_ = 0;                       // when the browser last had its turn (ms)
  double turnIntervalMs_ = 50;                // the page's turnInterval, read at every turn
  bool shiftHeld_ = false;                    // as the page's last pointer or key event said
};

}  // namespace pb::hosts
