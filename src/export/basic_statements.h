#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/record_format.h"

namespace pb {

// Writes at `at` the BASIC statements one record becomes, each with its CR LF: one for most
// kinds, four for a parallelogram, none for an unknown kind. `at` has
// BasicStatementsRoom(record.text) bytes of room; returns the byte after them.
char* PutBasicStatements(char* at, const drawing::Record& record);

// A parallelogram's fourth corner D = C + B - A, opposite A, one coordinate at a time; the sum
// wraps as the program's 16-bit integers do.
constexpr int16_t FourthCorner(int16_t a, int16_t b, int16_t c) {
  return static_cast<int16_t>(static_cast<uint16_t>(c - a + b));
}

// The most bytes one record's statements take: four LINE statements of the longest numbers
// ("LINE (-32768 ,-32768 )-(-32768 ,-32768 ),-32768 ,,&HF" and CR LF each), or a remark.
inline constexpr size_t kLongestStatement = 5 + 17 + 1 + 17 + 1 + 7 + 5 + 2;
constexpr size_t BasicStatementsRoom(std::string_view remark) {
  return 4 * kLongestStatement + 6 + remark.size();
}

}  // namespace pb
