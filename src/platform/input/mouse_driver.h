#pragma once
#include <array>
#include <cstdint>

#include "platform/input/input_hub.h"

namespace pb::platform {

// The ten-slot register image through which the program calls the mouse driver.
enum RegisterSlot { kFlags = 0, kAX, kBX, kCX, kDX, kSI, kDI, kBP, kDS, kES };
using RegisterImage = std::array<int16_t, 10>;

// The interrupt 33h mouse driver: functions 0 (reset), 3 (position and buttons),
// 4 (set position), 7 and 8 (ranges). A call loads every register from the image and
// stores every register back, so slots the program does not set keep their last values.
class MouseDriver {
 public:
  MouseDriver(InputHub& hub, Input& input);

  RegisterImage regs{};
  // Calls the driver with the function number in regs[kAX].
  void call();

  void setInstalled(bool installed) { installed_ = installed; }

 private:
  void clampPosition();

  InputHub& hub_;
  Input& input_;  // the pointing device: whether there is one, and where function 4 puts it
  bool installed_ = true;
  int x_ = 320, y_ = 240;
  int minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 479;
  int hostX_ = -1, hostY_ = -1;  // the physical position last taken over
  bool positionSet_ = false;     // function 4 ran since the last reading
  RegisterImage lastResult_{};   // a reading that differs from the last one is news
};

}  // namespace pb::platform
