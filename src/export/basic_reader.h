#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pb {

// A line of a BASIC program that stands for no record.
struct RefusedLine {
  int number;               // counted from 1
  std::string_view reason;  // what is wrong with it, in a few words
  std::string statement;    // the line as it stands, without its line end
};

// What a BASIC program stands for as a drawing file.
struct DrawingFromBasic {
  std::string records;               // each record as the tools write it, with CR LF
  std::vector<RefusedLine> refused;  // in line order; their lines gave no records
};

// Reads a program made of the statements MAKE writes, written with BASIC's freedom: blanks
// anywhere between the parts of a statement, keywords in any case, LINE's trailing comma or
// none, CR LF or LF line ends, the text ending at a Ctrl-Z. Four LINE statements without a
// trailing comma that trace a parallelogram as MAKE writes one become its one record. The
// header MAKE writes and blank lines stand for nothing. Any other line is refused.
// For a drawing whose records the tools wrote, reading what MAKE makes of it gives its bytes.
DrawingFromBasic ReadBasicProgram(std::string_view program);

}  // namespace pb
