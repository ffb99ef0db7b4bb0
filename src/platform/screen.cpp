#include "platform/screen.h"
namespace pb::platform {
Screen::Screen() : pixels_(kWidth * kHeight, 0) {}
void Screen::setMode(int mode) {
  mode_ = mode;
  touch();
}
void Screen::line(int, int, int, int, int, std::optional<uint16_t>) {}
void Screen::box(int, int, int, int, int, std::optional<uint16_t>) {}
void Screen::fillBox(int, int, int, int, int) {}
void Screen::circle(int, int, int32_t, int, std::optional<double>, std::optional<double>,
                    std::optional<double>) {}
void Screen::paint(int, int, int, int) {}
void Screen::pset(int, int, int) {}
int Screen::point(int, int) const {
  return 0;
}
void Screen::draw(std::string_view) {}
void Screen::setView(int, int, int, int) {}
void Screen::clearView() {}
void Screen::cls() {}
void Screen::getBlock(int, int, int, int, ScreenBlock&) const {}
void Screen::putBlock(int, int, const ScreenBlock&) {}
void Screen::color(int, std::optional<int>) {}
void Screen::locate(int, int, bool) {}
void Screen::print(std::string_view) {}
void Screen::print(int32_t) {}
void Screen::newLine() {}
int Screen::screenChar(int, int) const {
  return 0;
}
uint8_t Screen::textCellChar(int, int) const {
  return 0;
}
uint8_t Screen::textCellAttribute(int, int) const {
  return 0;
}
Picture Screen::picture() const {
  return {kWidth, kHeight, pixels_.data()};
}
int Screen::pixel(int x, int y) const {
  return (x < 0 || y < 0 || x >= kWidth || y >= kHeight) ? -1 : pixels_[y * kWidth + x];
}
void Screen::plot(int, int, int) {}
void Screen::putChar(uint8_t) {}
}  // namespace pb::platform
