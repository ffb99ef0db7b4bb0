#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "export/floor.h"

namespace pb::basic {

// A line of a BASIC program that stands for no record.
struct RefusedLine {
  int64_t number;           // counted from 1
  std::string_view reason;  // what is wrong with it, in a few words
  std::string statement;    // the line as it stands, without its line end (cut to the longest
                            // line the reader takes)
};

// What a BASIC program stands for as a drawing file.
struct DrawingFromBasic {
  std::string records;               // each record as the tools write it, with CR LF
  std::vector<RefusedLine> refused;  // in line order; their lines gave no records
};

// The longest line the reader takes, without its line end; a longer one is refused without
// being held whole.
inline constexpr size_t kLongestBasicLine = 64 * 1024;

// Reads a program of the statements MAKE writes and of the plain forms people write by hand,
// each turned into the record a tool would write, with BASIC's meaning:
// - LINE, LINE ...,B and ,BF, LINE ...,,&HF; CIRCLE; PAINT with a border or without; PSET and
//   PRESET; REM and ' remarks (less the guard MAKE writes before a metacommand's text);
//   SCREEN 12 (with a colour switch and pages of 0) and CLS (0, 1 or 2) before the drawing;
//   several on one line between colons;
// - STEP and LINE -(x,y) from the last point BASIC keeps (unrounded, in single precision), a
//   colour left out (15, for PRESET 0), constants written &H, &O, with a type suffix, a
//   decimal point or an exponent (single precision unless # or D asks for double);
// - the pixel BASIC lights for a point: rounded half to even, a CIRCLE centre half away from
//   zero;
// - blanks anywhere between the parts of a statement, keywords in any case, CR LF or LF line
//   ends, the text ending at a Ctrl-Z.
// Four LINE statements without a trailing comma that trace a parallelogram as MAKE writes one
// become its one record. The header MAKE writes and blank lines stand for nothing. A line with
// anything else is refused whole. For a drawing whose records the tools wrote, reading what
// MAKE makes of it gives its bytes.
//
// The program comes in pieces of any size; memory stays within the longest line it takes.
class BasicProgramReader {
 public:
  BasicProgramReader();
  ~BasicProgramReader();
  BasicProgramReader(const BasicProgramReader&) = delete;
  BasicProgramReader& operator=(const BasicProgramReader&) = delete;

  // The next bytes of the program; a line they leave open goes on with the next ones.
  void read(std::string_view bytes);
  // The program has ended: its last line counts without a line end.
  void finish();
  // A Ctrl-Z was read: the bytes after it are no part of the program.
  bool ended() const;

  // What was read so far, handed over (LINEs that may be sides of a parallelogram wait for
  // the statements after them).
  std::string takeRecords();
  std::vector<RefusedLine> takeRefused();

 private:
  struct Work;
  std::unique_ptr<Work> work_;
};

// A whole program at once.
DrawingFromBasic ReadBasicProgram(std::string_view program);

}  // namespace pb::basic
