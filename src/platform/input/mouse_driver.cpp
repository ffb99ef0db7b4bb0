#include "platform/input/mouse_driver.h"

#include <algorithm>

namespace pb::platform {

MouseDriver::MouseDriver(InputHub& hub, Input& input) : hub_(hub), input_(input) {}

void MouseDriver::clampPosition() {
  x_ = std::clamp(x_, minX_, maxX_);
  y_ = std::clamp(y_, minY_, maxY_);
}

void MouseDriver::call() {
  RegisterImage r = regs;  // load every register from the image
  // Without a pointing device no driver answers: the interrupt changes nothing.
  if (r[kAX] == 0 && !input_.hasPointingDevice()) installed_ = false;
  if (!installed_) return;
  switch (r[kAX]) {
    case 0:  // reset
      r[kAX] = -1;
      r[kBX] = 2;
      minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 479;
      x_ = 320, y_ = 240;
      break;
    case 3: {                 // position and buttons
      hub_.beginPoll(false);  // the polling loops call this without pause: it may sleep
      if (positionSet_) {
        // The position of function 4 holds for this reading; later moves count from here.
        positionSet_ = false;
        hostX_ = hub_.pointerX();
        hostY_ = hub_.pointerY();
      } else if (hub_.pointerX() != hostX_ || hub_.pointerY() != hostY_) {
        hostX_ = hub_.pointerX();
        hostY_ = hub_.pointerY();
        x_ = hostX_;
        y_ = hostY_;
        clampPosition();
      }
      r[kBX] = static_cast<int16_t>(hub_.takeButtons());
      r[kCX] = static_cast<int16_t>(x_);
      r[kDX] = static_cast<int16_t>(y_);
      hub_.endPoll(r != lastResult_);
      lastResult_ = r;
      break;
    }
    case 4:  // set position: the next reading returns it, whatever the pointer does
      x_ = r[kCX];
      y_ = r[kDX];
      clampPosition();
      input_.warpPointer(x_, y_);
      positionSet_ = true;
      hub_.noteActivity();
      break;
    case 7:  // horizontal range
      minX_ = std::min(r[kCX], r[kDX]);
      maxX_ = std::max(r[kCX], r[kDX]);
      clampPosition();
      break;
    case 8:  // vertical range
      minY_ = std::min(r[kCX], r[kDX]);
      maxY_ = std::max(r[kCX], r[kDX]);
      clampPosition();
      break;
    default:
      break;
  }
  regs = r;  // store every register back
}

}  // namespace pb::platform
