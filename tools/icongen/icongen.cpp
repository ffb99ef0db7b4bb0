// Draws the program's icon at build time for the desktop's icon theme and the web page: the
// LINE tool's pencil, drawn by the program's own tool window code on a PC with no window.
//
// usage: pb_icongen SIDE OUT.png [--maskable]
//        pb_icongen SIDE OUT.ico
// writes a square RGBA PNG of SIDE pixels a side, transparent around the pencil. --maskable
// puts the pencil, smaller, on an opaque black square, inside the circle a launcher may cut
// the icon to. An .ico holds that PNG, as browsers ask for /favicon.ico.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/app_icon.h"
#include "platform/display/png_writer.h"

namespace {

// The middle 60% of the square: well inside the circle of 80% a launcher keeps.
constexpr int kMaskableShare = 60;

pb::AppIcon Maskable(int side) {
  const int inner = side * kMaskableShare / 100;
  const pb::AppIcon pencil = pb::DrawAppIcon(inner);
  pb::AppIcon icon{side, std::vector<uint32_t>(static_cast<size_t>(side) * side, 0xFF000000u)};
  const int at = (side - inner) / 2;
  for (int y = 0; y < inner; ++y)
    for (int x = 0; x < inner; ++x) {
      const uint32_t c = pencil.argb[static_cast<size_t>(y) * inner + x];
      const uint32_t a = c >> 24;
      const auto mix = [&](int shift) { return ((c >> shift & 0xFF) * a + 127) / 255 << shift; };
      icon.argb[static_cast<size_t>(y + at) * side + x + at] =
          0xFF000000u | mix(16) | mix(8) | mix(0);
    }
  return icon;
}

// The PNG as the one image of an icon file.
bool WrapInIco(const std::string& path, int side) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> png{std::istreambuf_iterator<char>(in), {}};
  if (png.empty()) return false;
  const auto word = [](std::vector<unsigned char>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  std::vector<unsigned char> ico;
  word(ico, 0, 2);                                  // reserved
  word(ico, 1, 2);                                  // an icon
  word(ico, 1, 2);                                  // one image
  word(ico, side >= 256 ? 0 : side, 1);             // width (0: 256)
  word(ico, side >= 256 ? 0 : side, 1);             // height
  word(ico, 0, 2);                                  // no palette, reserved
  word(ico, 1, 2);                                  // planes
  word(ico, 32, 2);                                 // bits a pixel
  word(ico, static_cast<uint32_t>(png.size()), 4);  // the image's size
  word(ico, 22, 4);                                 // where it starts
  ico.insert(ico.end(), png.begin(), png.end());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
  return static_cast<bool>(out.flush());
}

bool EndsWith(const char* text, const char* end) {
  const size_t n = std::strlen(text), m = std::strlen(end);
  return n >= m && std::strcmp(text + n - m, end) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool maskable = argc == 4 && std::strcmp(argv[3], "--maskable") == 0;
  const int side = argc == 3 || maskable ? std::atoi(argv[1]) : 0;
  if (side < 16 || side > 1024) {
    std::fprintf(stderr, "usage: pb_icongen SIDE(16-1024) OUT.png [--maskable] | OUT.ico\n");
    return 2;
  }
  const pb::AppIcon icon = maskable ? Maskable(side) : pb::DrawAppIcon(side);
  if (!pb::platform::WriteArgbPng(argv[2], icon.side, icon.side, icon.argb.data()) ||
      (EndsWith(argv[2], ".ico") && !WrapInIco(argv[2], side))) {
    std::fprintf(stderr, "pb_icongen: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
