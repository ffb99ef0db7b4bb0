#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/input/input.h"
#include "platform/processes/terminal.h"

namespace pb::hosts {

// What the desktop shows of a window: its first title and its icon (square, ARGB with
// transparency; none when empty).
struct WindowLook {
  std::string title = "Plotterbench";
  int iconSide = 0;
  std::vector<uint32_t> iconArgb;
};

// The desktop window: shows the emulated screen scaled sharply (whole multiples where they
// fit), turns SDL2 events into host events and sleeps on them while the program waits. F11
// gives it the whole screen, with a window manager or without one. The terminal is the one the
// program was started from, with a message box for a failed start nobody would read there.
class SdlHost : public platform::Display, public platform::Input, public platform::Terminal {
 public:
  explicit SdlHost(WindowLook look = {});
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Display
  bool openDisplay() override;
  void closeDisplay() override;
  std::string displayFailure() const override;
  void present(const platform::Frame& frame) override;
  void setTitle(std::string_view title) override;
  void raiseWindowOf(int processId) override;
  // Input: the window's events, and the pointer moved inside it
  void pollEvents(std::vector<platform::HostEvent>& out) override;
  void waitEvents(std::vector<platform::HostEvent>& out, int timeoutMs) override;
  bool hasPointingDevice() override;
  void warpPointer(int x, int y) override;
  // Terminal
  void writeTerminal(std::string_view text) override;
  // The reason goes to standard error at once; the message box, where nobody reads the
  // terminal, waits for showFailureBox.
  void explainFailure(std::string_view message, std::string_view reason) override;
  // The message box of the failure explained, if any: shown once the program has ended, so
  // that it holds neither the folder nor its files, and the usual signals end it.
  void showFailureBox();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pb::hosts
