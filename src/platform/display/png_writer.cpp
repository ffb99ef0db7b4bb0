/*
 * Writes pictures as PNG files by two routes through libpng. Indexed pictures keep their palette
 * indexes and go row by row through the low-level interface, whose errors come back by a long
 * jump; true-colour pixels are reordered into bytes and handed to the simplified interface in one
 * call. Both report failure by returning false.
 */
#include "platform/display/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/display/palette.h"

namespace pb::platform {

namespace {

// The picture's part as a PNG into an open file, flushed; false when a write failed.
bool WritePngTo(std::FILE* file, const Picture& picture, int x, int y, int width, int height) {
  // No error handlers are given, so libpng's default applies: it jumps to the point set by setjmp
  // below.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Filled before setjmp and not changed after it, so the vector is intact after a jump and is
  // freed on return. Each entry points into the picture itself: with a width of 640, x = 10 and y
  // = 5, the first row starts at index 5 * 640 + 10 = 3210.
  std::vector<png_bytep> rows(height);
  for (int r = 0; r < height; ++r) {
    rows[r] =
        const_cast<png_bytep>(picture.indexes + static_cast<size_t>(y + r) * picture.width + x);
  }
  png_color colours[16];
  // The casts keep the low byte of each shift: 0xAA5500 gives 0xAA, 0x55 and 0x00.
  for (int i = 0; i < 16; ++i) {
    colours[i] = {static_cast<png_byte>(kPalette[i] >> 16), static_cast<png_byte>(kPalette[i] >> 8),
                  static_cast<png_byte>(kPalette[i])};
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  // A depth of 8 means one byte for each index, which matches the picture's layout, so the rows
  // need no packing.
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, 16);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only now, so a full disk can first show up here.
  return std::fflush(file) == 0;
}

}  // namespace

bool WritePng(const std::string& path, const Picture& picture) {
  return WritePng(path, picture, 0, 0, picture.width, picture.height);
}

bool WritePng(const std::string& path, const Picture& picture, int x, int y, int width,
              int height) {
  if (!picture.indexes || width <= 0 || height <= 0 || x < 0 || y < 0 ||
      x + width > picture.width || y + height > picture.height) {
    errno = EINVAL;
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  // errno tells the caller why a write failed: the close that follows must not change it.
  const bool written = WritePngTo(file, picture, x, y, width, height);
  const int reason = errno;
  // A failed close counts only after a good write, and then its own errno stands; after a failed
  // write the earlier reason is put back.
  if (std::fclose(file) != 0 && written) return false;
  errno = reason;
  return written;
}

bool WriteArgbPng(const std::string& path, int width, int height, const uint32_t* argb) {
  if (!argb || width <= 0 || height <= 0) return false;
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < rgba.size() / 4; ++i) {
    // Shifting gives R, G, B, A in memory whatever the machine's byte order: 0x80FF4010 becomes
    // FF, 40, 10, 80.
    rgba[4 * i] = static_cast<uint8_t>(argb[i] >> 16);
    rgba[4 * i + 1] = static_cast<uint8_t>(argb[i] >> 8);
    rgba[4 * i + 2] = static_cast<uint8_t>(argb[i]);
    rgba[4 * i + 3] = static_cast<uint8_t>(argb[i] >> 24);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // The stride of 0 tells libpng that the rows lie back to back, as they do in rgba.
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr);
  png_image_free(&image);
  return written;
}

}  // namespace pb::platform
