#include "platform/display/magnifier.h"

#include <algorithm>
#include <string>

#include "platform/display/text_font.h"

namespace pb::platform {

namespace {

constexpr int kBorder = 2;
constexpr int kTextHeight = 20;  // the line under the pixels: 16 rows of text, 2 above and below
constexpr int kMargin = 8;       // from the output's edges
constexpr int kRoomMargin = 4;   // from the room's edges
constexpr int kPictureWidth = 640, kPictureHeight = 480;  // the picture of the graphics mode
constexpr int kNear = 32;          // the pointer this close to the box sends it away
constexpr int kLeastBandZoom = 8;  // a side band narrower than this holds no magnifier
// Indexes into the `colours` table handed to PaintMagnifier.
constexpr int kBlack = 0, kGrid = 8, kWhite = 15;

int BoxWidth(int zoom) {
  return MagnifierView::kColumns * zoom + 2 * kBorder;
}
int BoxHeight(int zoom) {
  return MagnifierView::kRows * zoom + kTextHeight + 2 * kBorder;
}
// The largest enlargement whose box fits in w x h.
int ZoomFitting(int w, int h) {
  // The reverse of BoxWidth and BoxHeight, rounded down. Too small an area gives 0 or less, which
  // callers must check.
  return std::min((w - 2 * kBorder) / MagnifierView::kColumns,
                  (h - kTextHeight - 2 * kBorder) / MagnifierView::kRows);
}

PixelRect CornerBox(int corner, int w, int h, int outW, int outH, int margin) {
  const int x = corner % 2 ? outW - margin - w : margin;
  const int y = corner / 2 ? outH - margin - h : margin;
  return {x, y, x + w - 1, y + h - 1};
}

// Measured from the box's centre. The square is enough for comparing, so no root is taken.
long DistanceSquared(const PixelRect& r, int x, int y) {
  const long dx = (r.x1 + r.x2) / 2 - x, dy = (r.y1 + r.y2) / 2 - y;
  return dx * dx + dy * dy;
}

// `pitch` counts pixels, not bytes. Nothing is clipped, so the rectangle must lie inside the
// output.
void Fill(uint32_t* out, int pitch, const PixelRect& r, uint32_t colour) {
  for (int y = r.y1; y <= r.y2; ++y)
    std::fill_n(out + static_cast<long>(y) * pitch + r.x1, r.width(), colour);
}

void Outline(uint32_t* out, int pitch, const PixelRect& r, uint32_t colour) {
  Fill(out, pitch, {r.x1, r.y1, r.x2, r.y1}, colour);
  Fill(out, pitch, {r.x1, r.y2, r.x2, r.y2}, colour);
  Fill(out, pitch, {r.x1, r.y1, r.x1, r.y2}, colour);
  Fill(out, pitch, {r.x2, r.y1, r.x2, r.y2}, colour);
}

void Text(uint32_t* out, int pitch, int x, int y, const std::string& text, uint32_t colour,
          int right) {
  for (size_t i = 0; i < text.size(); ++i) {
    const int left = x + static_cast<int>(i) * 8;
    // `right` is the first column that must stay free, and a letter that would reach it is left
    // out whole: from x 10 with `right` 30, two letters fit.
    if (left + 8 > right) return;
    // The cast keeps bytes above 127 from becoming negative indexes. In a glyph's row the highest
    // bit is the leftmost pixel.
    const auto& glyph = kTextFont[static_cast<uint8_t>(text[i])];
    for (int row = 0; row < 16; ++row)
      for (int bit = 0; bit < 8; ++bit)
        if (glyph[static_cast<size_t>(row)] >> (7 - bit) & 1)
          out[static_cast<long>(y + row) * pitch + left + bit] = colour;
  }
}

}  // namespace

int LeastMagnifierBand() {
  // Matches the test in PlaceMagnifier, which takes both margins off the band before it asks for
  // the zoom. The output's height must still allow that zoom as well.
  return BoxWidth(kLeastBandZoom) + 2 * kMargin;
}

MagnifierPlace PlaceMagnifier(const MagnifierView& view, int outW, int outH,
                              const PixelRect& picture, int pointerX, int pointerY,
                              MagnifierCorner& corner) {
  MagnifierPlace place;
  if (!view.on) return place;
  // A band beside the picture (the full screen of a wide display).
  const int leftBand = picture.x1, rightBand = outW - 1 - picture.x2;
  const int band = std::max(leftBand, rightBand);
  const int bandFit =
      std::min(ZoomFitting(band - 2 * kMargin, outH - 2 * kMargin), MagnifierView::kMostZoom);
  if (bandFit >= kLeastBandZoom) {
    // As large as the band takes; the wheel makes it smaller from there.
    place.zoom = std::clamp(bandFit * view.zoom / MagnifierView::kStartZoom,
                            MagnifierView::kLeastZoom, bandFit);
    const int w = BoxWidth(place.zoom), h = BoxHeight(place.zoom);
    const int bandLeft = rightBand >= leftBand ? picture.x2 + 1 : 0;
    const int x = bandLeft + (band - w) / 2, y = (outH - h) / 2;
    place.box = {x, y, x + w - 1, y + h - 1};
    return place;
  }
  // The room in output pixels: the picture's rectangle scaled as the picture is.
  auto toOutput = [&](const PixelRect& r) {
    const double sx = picture.width() / double(kPictureWidth),
                 sy = picture.height() / double(kPictureHeight);
    return PixelRect{picture.x1 + static_cast<int>(r.x1 * sx),
                     picture.y1 + static_cast<int>(r.y1 * sy),
                     picture.x1 + static_cast<int>((r.x2 + 1) * sx) - 1,
                     picture.y1 + static_cast<int>((r.y2 + 1) * sy) - 1};
  };
  PixelRect room{0, 0, outW - 1, outH - 1};
  int margin = kMargin;
  if (view.room.empty()) {
    place.zoom = std::min(view.zoom, ZoomFitting(outW - 2 * kMargin, outH - 2 * kMargin));
  } else {
    room = toOutput(view.room);
    margin = kRoomMargin;
    // It starts at half the room's width and height at most; the wheel sizes it from there,
    // up to the whole room.
    const int start =
        std::min<int>(MagnifierView::kStartZoom, ZoomFitting(room.width() / 2, room.height() / 2));
    const int whole = ZoomFitting(room.width() - 2 * margin, room.height() - 2 * margin);
    place.zoom = std::min(start + view.zoom - MagnifierView::kStartZoom, whole);
  }
  if (place.zoom < 1) return {};
  const int w = BoxWidth(place.zoom), h = BoxHeight(place.zoom);
  auto box = [&](int c) {
    const PixelRect r = CornerBox(c, w, h, room.width(), room.height(), margin);
    return PixelRect{r.x1 + room.x1, r.y1 + room.y1, r.x2 + room.x1, r.y2 + room.y1};
  };
  const PixelRect avoid = view.avoid.empty() ? PixelRect{} : toOutput(view.avoid);
  auto near = [&](int c) {
    const PixelRect r = box(c);
    const bool pointerNear = pointerX >= r.x1 - kNear && pointerX <= r.x2 + kNear &&
                             pointerY >= r.y1 - kNear && pointerY <= r.y2 + kNear;
    const bool shapeUnder = !avoid.empty() && avoid.x1 <= r.x2 && avoid.x2 >= r.x1 &&
                            avoid.y1 <= r.y2 && avoid.y2 >= r.y1;
    return pointerNear || shapeUnder;
  };
  if (corner.corner < 0 || near(corner.corner)) {
    // The farthest from the pointer of the corners clear of it and the shape, else of all.
    int best = -1;
    for (bool clearOnly : {true, false}) {
      for (int c = 0; c < 4; ++c) {
        if (clearOnly && near(c)) continue;
        if (best < 0 || DistanceSquared(box(c), pointerX, pointerY) >
                            DistanceSquared(box(best), pointerX, pointerY))
          best = c;
      }
      if (best >= 0) break;
    }
    corner.corner = best;
  }
  place.box = box(corner.corner);
  return place;
}

void PaintMagnifier(const Picture& shown, const MagnifierView& view, const MagnifierPlace& place,
                    const uint32_t* colours, uint32_t* out, int pitch) {
  if (place.box.empty() || place.zoom < 1) return;
  const PixelRect& box = place.box;
  const int z = place.zoom;
  Fill(out, pitch, box, colours[kBlack]);
  Outline(out, pitch, box, colours[kWhite]);
  const int left = box.x1 + kBorder, top = box.y1 + kBorder;
  // Puts the viewed pixel at column kColumns / 2 and row kRows / 2, the cell the frame below
  // marks.
  const int firstX = view.x - MagnifierView::kColumns / 2,
            firstY = view.y - MagnifierView::kRows / 2;
  for (int row = 0; row < MagnifierView::kRows; ++row) {
    for (int column = 0; column < MagnifierView::kColumns; ++column) {
      const int x = firstX + column, y = firstY + row;
      // Near the picture's edge part of the view lies outside it; those cells are black and read
      // no pixel.
      const bool onPicture = x >= 0 && y >= 0 && x < shown.width && y < shown.height;
      const uint32_t colour =
          onPicture ? colours[shown.indexes[static_cast<long>(y) * shown.width + x] & 15]
                    : colours[kBlack];
      // With a zoom of 8, column 2 covers left + 16 to left + 23.
      const PixelRect cell{left + column * z, top + row * z, left + column * z + z - 1,
                           top + row * z + z - 1};
      Fill(out, pitch, cell, colour);
      // The grid: the first row and column of a cell, where a cell leaves room for them.
      if (z >= 4) {
        // The lines lie inside the cell, so a cell of 4 by 4 keeps 3 by 3 pixels of its colour.
        Fill(out, pitch, {cell.x1, cell.y1, cell.x2, cell.y1}, colours[kGrid]);
        Fill(out, pitch, {cell.x1, cell.y1, cell.x1, cell.y2}, colours[kGrid]);
      }
    }
  }
  // The middle pixel: a white frame with a black one inside, seen on any colour.
  const int mx = left + MagnifierView::kColumns / 2 * z, my = top + MagnifierView::kRows / 2 * z;
  // The white frame lies one pixel outside the cell, on its neighbours, so it must be drawn after
  // all cells. The black one covers the cell's own outermost pixels.
  const PixelRect middle{mx - 1, my - 1, mx + z, my + z};
  Outline(out, pitch, middle, colours[kWhite]);
  Outline(out, pitch, {middle.x1 + 1, middle.y1 + 1, middle.x2 - 1, middle.y2 - 1},
          colours[kBlack]);
  const std::string line = std::to_string(view.x) + "," + std::to_string(view.y) + "  colour " +
                           std::to_string(view.under);
  // Two pixels below the cells, which with 16 rows of letters leaves two more within kTextHeight.
  Text(out, pitch, left + 2, top + MagnifierView::kRows * z + 2, line, colours[kWhite],
       box.x2 - kBorder);
}

}  // namespace pb::platform
