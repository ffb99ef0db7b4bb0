/*
 * Checks a region of a palette-indexed picture against a PNG in the source tree. The region is
 * first turned into 0xRRGGBB values, and the stored PNG is read into the same form, so the
 * comparison is a plain test of equal numbers. In update mode the converted region is written over
 * the stored file and nothing is compared. Otherwise a missing file, another size or a single
 * differing pixel gives a failure, and differing pixels also lead to two pictures in the temporary
 * folder.
 */
#include "support/png_compare.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/display/palette.h"

namespace pb::test {

namespace {

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen needs no special
// case and every early return closes the file.
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

constexpr uint32_t kDiffMark = 0xFF00FF;

// A dimmed copy of a colour, so the marked differences stand out in the diff picture.
uint32_t Dim(uint32_t rgb) {
  // Quarters all three channels in one shift; the mask drops the bits that slide into the channel
  // below. 0xFF0000 shifts to 0x3FC000 and is masked to 0x3F0000.
  return (rgb >> 2) & 0x3F3F3F;
}

// PB_TEST_DATA is <source root>/tests/data.
std::filesystem::path SourceRoot() {
  // One parent_path strips "data", the next "tests". PB_TEST_DATA must not end in a slash, or the
  // first call would strip only that.
  return std::filesystem::path(PB_TEST_DATA).parent_path().parent_path();
}

bool UpdatingReferences() {
  const char* update = std::getenv("PB_UPDATE_REFERENCES");
  // Only the exact value "1" counts; "0", "true" or an empty value still compares.
  return update && std::string(update) == "1";
}

}  // namespace

RgbImage ToRgb(const platform::Picture& picture, const Region& region) {
  RgbImage image{region.width, region.height, {}};
  image.pixels.reserve(static_cast<size_t>(region.width) * region.height);
  // The region must lie inside the picture, as its coordinates are not clipped. Pixels are
  // appended row by row, the order RgbImage::at() relies on.
  for (int y = region.y; y < region.y + region.height; ++y)
    for (int x = region.x; x < region.x + region.width; ++x)
      image.pixels.push_back(platform::kPalette[picture.indexes[y * picture.width + x] & 15]);
  return image;
}

bool ReadPng(const std::string& path, RgbImage& image) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A null info covers both failures, since it is also null when png is.
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Declared before setjmp: a libpng error jumps back over everything declared after it.
  std::vector<png_byte> rows;
  std::vector<png_bytep> rowPointers;
  // setjmp returns 0 at first; a later libpng error comes back here with a nonzero value, and the
  // caller's image is still untouched.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  // Whatever the file holds, read it as 8-bit RGB.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  // Must follow the transformations and precede png_get_rowbytes, which then reports the converted
  // row: a 640-pixel row of 4-bit palette indexes grows from 320 to 1920 bytes.
  png_read_update_info(png, info);
  const int width = static_cast<int>(png_get_image_width(png, info));
  const int height = static_cast<int>(png_get_image_height(png, info));
  const size_t stride = png_get_rowbytes(png, info);
  rows.resize(stride * height);
  rowPointers.resize(height);
  // These pointers lead into rows, which must not be resized from here on.
  for (int y = 0; y < height; ++y) rowPointers[y] = rows.data() + stride * y;
  png_read_image(png, rowPointers.data());
  png_destroy_read_struct(&png, &info, nullptr);

  image = RgbImage{width, height, {}};
  image.pixels.reserve(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const png_byte* p = rowPointers[y] + 3 * x;
      image.pixels.push_back(uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
    }
  return true;
}

bool WriteRgbPng(const std::string& path, const RgbImage& image) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Declared before setjmp for the same reason as the buffers in ReadPng.
  std::vector<png_byte> row(static_cast<size_t>(image.width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint32_t rgb = image.at(x, y);
      row[3 * x] = static_cast<png_byte>(rgb >> 16);
      row[3 * x + 1] = static_cast<png_byte>(rgb >> 8);
      row[3 * x + 2] = static_cast<png_byte>(rgb);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

testing::AssertionResult MatchesReference(const platform::Picture& picture, const Region& region,
                                          const std::string& name) {
  return MatchesPictureFile(picture, region, "tests/data/reference/" + name + ".png", name);
}

testing::AssertionResult MatchesPictureFile(const platform::Picture& picture, const Region& region,
                                            const std::string& pathFromSourceRoot,
                                            const std::string& name) {
  const RgbImage current = ToRgb(picture, region);
  const std::filesystem::path path = SourceRoot() / pathFromSourceRoot;
  const std::string reference = path.string();
  // Comes before any reading, so a reference that does not exist yet can be created.
  if (UpdatingReferences()) {
    std::filesystem::create_directories(path.parent_path());
    if (!WriteRgbPng(reference, current))
      return testing::AssertionFailure() << "cannot write " << reference;
    return testing::AssertionSuccess() << "rewrote " << reference;
  }

  RgbImage expected;
  if (!ReadPng(reference, expected))
    return testing::AssertionFailure()
           << "no reference " << reference << " (make it with PB_UPDATE_REFERENCES=1)";
  // Sizes must agree before the pixel loop, because at() checks no bounds.
  if (expected.width != current.width || expected.height != current.height)
    return testing::AssertionFailure()
           << name << ": reference is " << expected.width << "x" << expected.height << ", picture "
           << current.width << "x" << current.height;

  RgbImage diff{current.width, current.height, {}};
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < current.height; ++y)
    for (int x = 0; x < current.width; ++x) {
      const bool same = current.at(x, y) == expected.at(x, y);
      diff.pixels.push_back(same ? Dim(current.at(x, y)) : kDiffMark);
      // The count goes up for each differing pixel, but only the first one, in the topmost
      // differing row and leftmost there, sets the position.
      if (!same && differing++ == 0) firstX = x, firstY = y;
    }
  if (differing == 0) return testing::AssertionSuccess();

  const auto dir = std::filesystem::temp_directory_path();
  const std::string diffPath = (dir / ("pb-diff-" + name + ".png")).string();
  const std::string actualPath = (dir / ("pb-actual-" + name + ".png")).string();
  WriteRgbPng(diffPath, diff);
  WriteRgbPng(actualPath, current);
  // Adding the region's corner gives picture coordinates: offset (3,0) in a region at (15,20) is
  // reported as (18,20).
  return testing::AssertionFailure()
         << name << ": " << differing << " pixels differ, the first at (" << region.x + firstX
         << "," << region.y + firstY << "); diff in " << diffPath << ", picture in " << actualPath;
}

}  // namespace pb::test
