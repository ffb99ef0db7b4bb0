#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "export/floor.h"
#include "model/record_format.h"

namespace pb::basic {

// Writes at `at` the BASIC statements one record becomes, each with its CR LF: one for most
// kinds, four for a parallelogram, none for an unknown kind. `at` has
// BasicStatementsRoom(record.text) bytes of room; returns the byte after them.
char* PutBasicStatements(char* at, const model::Record& record);

// The most bytes one record's statements take: four LINE statements of the longest numbers
// ("LINE (-32768 ,-32768 )-(-32768 ,-32768 ),-32768 ,,&HF" and CR LF each), or a remark
// ("REM ", its guard, the text, CR LF).
inline constexpr size_t kLongestStatement = 5 + 17 + 1 + 17 + 1 + 7 + 5 + 2;
constexpr size_t BasicStatementsRoom(std::string_view remark) {
  return 4 * kLongestStatement + 6 + remark.size();
}

// A remark whose text begins, after blanks, with a $ is a metacommand to BASIC ($INCLUDE,
// $DYNAMIC, ...), and so is one whose text is a remark of that kind (' or REM first). Such a
// text is written after this guard, which BASIC reads as a plain remark's first character;
// so is a text that already begins with guards before such a text, so that the reader takes
// exactly one guard away.
inline constexpr char kRemarkGuard = '.';
bool NeedsRemarkGuard(std::string_view text);

}  // namespace pb::basic
