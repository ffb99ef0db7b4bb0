#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pb::platform {

// A saved screen rectangle (the block service); put back by exclusive or.
struct ScreenBlock {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row by row, palette indexes
};

// What a host shows: palette indexes, row by row (640x480 in mode 12, 640x400 in mode 0).
struct Picture {
  int width = 0;
  int height = 0;
  const uint8_t* indexes = nullptr;
};

// The emulated VGA screen: the 640x480, 16-colour graphics mode 12 with its 80x30 text layer,
// and the 80x25 text mode 0. Pure picture state: no window, no input, no error trap. Every
// operation clips to the view window by skipping pixels, never by moving end points; only a
// line's end points off the screen itself are first moved onto its edge.
class Screen {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kTextRows = 30;  // rows of the text layer in mode 12
  static constexpr int kTextColumns = 80;
  static constexpr int kTextModeRows = 25;  // rows of mode 0
  static constexpr int kLaunchMode = -1;    // the terminal the program was started from

  Screen();

  // --- modes ------------------------------------------------------------------------------
  int mode() const { return mode_; }
  // Mode 12: cleared, no view window, last point (320,240), 80 text columns, cursor at 1,1.
  // Mode 0: 80x25 text, cleared. Only 12 and 0 are valid; the caller reports other modes.
  void setMode(int mode);
  // Text printed while in the launch mode goes here (the program's terminal).
  std::function<void(std::string_view)> terminalSink;

  // --- graphics primitives (mode 12) --------------------------------------------------------
  // style: the 16-bit line mask, most significant bit first, restarting at every call (an end
  // point moved onto the screen's edge shifts it by the pixels cut off).
  void line(int x1, int y1, int x2, int y2, int colour, std::optional<uint16_t> style = {});
  void box(int x1, int y1, int x2, int y2, int colour, std::optional<uint16_t> style = {});
  void fillBox(int x1, int y1, int x2, int y2, int colour);
  // Angles in radians counter-clockwise from the right; aspect < 1 shrinks the vertical radius,
  // aspect > 1 the horizontal one. A negative angle also draws the radius to that angle.
  void circle(int x, int y, int32_t radius, int colour, std::optional<double> start = {},
              std::optional<double> end = {}, std::optional<double> aspect = {});
  // Border-bounded flood fill (PAINT). Nothing happens when the seed has the border colour.
  // With a fill colour other than 0, a neighbouring run whose pixels all have the fill colour
  // already is not entered, so such areas stop the spread; with 0 every run is entered.
  void paint(int x, int y, int fillColour, int borderColour);
  // The fill BASICs of today do for PAINT: every pixel reachable from (x,y) without crossing
  // the border colour takes the fill colour, whatever colour it had. Nothing happens when the
  // seed has the border colour.
  void fillRegion(int x, int y, int fillColour, int borderColour);
  void pset(int x, int y, int colour);
  // 0..15, or -1 outside the view window.
  int point(int x, int y) const;
  // Turtle-graphics command string (C, B, M, TA, U, D, L, R, F, P; either case).
  void draw(std::string_view commands);

  // View window in absolute screen coordinates (corners in any order, clamped to the screen).
  void setView(int x1, int y1, int x2, int y2);
  void clearView();
  // The view window to colour 0; the text cursor to row 1, column 1.
  void cls();

  void getBlock(int x1, int y1, int x2, int y2, ScreenBlock& block) const;
  // Exclusive-or put with the block's top-left corner at (x,y).
  void putBlock(int x, int y, const ScreenBlock& block);
  // The rectangle of another screen's mode-12 picture copied to the same place here, within
  // the view window.
  void copyFrom(const Screen& from, int x1, int y1, int x2, int y2);

  int lastX() const { return lastX_; }
  int lastY() const { return lastY_; }

  // --- text layer -------------------------------------------------------------------------
  // Foreground, and in mode 0 background, for later text.
  void color(int foreground, std::optional<int> background = {});
  void locate(int row, int column, bool cursorVisible = false);
  // Prints text (code page 437 bytes) as opaque cells; CR or LF in the text end the line.
  void print(std::string_view text);
  // Prints an integer in BASIC's print form (sign position, digits, one blank).
  void print(int32_t number);
  // A line end: column 1 of the next row.
  void newLine();
  int textRow() const { return row_; }
  int textColumn() const { return column_; }
  // The code of the character shown in a cell, recognised from its pixels (mode 12) or
  // read from the cell (mode 0); 0 when the cell shows no character.
  int screenChar(int row, int column) const;

  // Mode 0 cells, for tests and for a host that echoes the text screen to a terminal.
  uint8_t textCellChar(int row, int column) const;
  uint8_t textCellAttribute(int row, int column) const;  // background << 4 | foreground

  // --- for hosts and tests ----------------------------------------------------------------
  // Changes with every operation that can alter the picture.
  uint64_t generation() const { return generation_; }
  // The current picture; renders the text cells in mode 0.
  Picture picture() const;
  // Direct read of a mode-12 pixel, ignoring the view window (0..15; -1 off the screen).
  int pixel(int x, int y) const;
  const uint8_t* pixels() const { return pixels_.data(); }

 private:
  // Coordinates beyond this many pixels are taken as this far: well off the screen, and no
  // arithmetic on them overflows.
  static constexpr int kFar = 1 << 20;
  static int clampFar(double v) {
    return static_cast<int>(v < -kFar ? -kFar : v > kFar ? kFar : v);
  }
  // A run of a fill: pixels left..right of row y, found from the painted run fromLeft..fromRight
  // of row y - direction (from none when fromLeft > fromRight).
  struct FillRun {
    int left, right, y, direction, fromLeft, fromRight;
  };
  // The glyph of a cell as 16 rows of ink bits, with the code it stands for.
  struct GlyphKey {
    std::array<uint8_t, 16> rows;
    uint8_t code;
  };

  uint8_t* row(int y) { return pixels_.data() + y * kWidth; }
  const uint8_t* row(int y) const { return pixels_.data() + y * kWidth; }
  void plot(int x, int y, int colour);  // clipped single pixel
  bool inView(int x, int y) const {
    return x >= viewX1_ && x <= viewX2_ && y >= viewY1_ && y <= viewY2_;
  }
  bool viewEmpty() const { return viewX1_ > viewX2_ || viewY1_ > viewY2_; }
  // A horizontal run, clipped to the view window.
  void span(int x1, int x2, int y, int colour);
  void lineBody(int x1, int y1, int x2, int y2, int colour, uint16_t style);
  bool ellipseMeetsView(int x, int y, double xr, double yr) const;
  void circleRadius(int x, int y, double xr, double yr, double angle, int colour);
  void fillFrom(int x, int y, int fillColour, int borderColour, bool stopAtFilled);
  void drawMove(int dx, int dy, bool draws, bool returns);
  void putChar(uint8_t c);
  void drawCell(int row, int column, uint8_t c);
  int textRows() const { return mode_ == 0 ? kTextModeRows : kTextRows; }
  void buildGlyphIndex();
  void renderTextMode() const;
  void touch() { ++generation_; }

  int mode_ = kLaunchMode;
  std::vector<uint8_t> pixels_;
  int viewX1_ = 0, viewY1_ = 0, viewX2_ = kWidth - 1, viewY2_ = kHeight - 1;
  int lastX_ = 320, lastY_ = 240;
  // DRAW state kept between strings: the turn angle and the pen colour.
  int drawAngle_ = 0;
  int drawColour_ = 15;
  int foreground_ = 15, background_ = 0;
  int row_ = 1, column_ = 1;
  std::vector<uint8_t> textChars_, textAttrs_;             // mode 0 cells
  mutable std::vector<uint8_t> textPicture_;               // mode 0 rendered
  mutable uint64_t textPictureGeneration_ = ~uint64_t{0};  // the picture's generation
  uint64_t generation_ = 0;
  // Scratch of the fill: the runs found and not yet painted (grows as needed, so no fill on
  // this screen can overflow it).
  std::vector<FillRun> fillPending_;
  // Every glyph of the font sorted by its rows, for reading characters back from pixels.
  std::vector<GlyphKey> glyphIndex_;
};

}  // namespace pb::platform
