#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace pb::platform {

// How BASIC prints an integer: a sign position (blank or "-"), the digits, one trailing blank.
std::string PrintForm(int32_t value);
// The same, written at `at` (at most 12 characters); returns the end of what it wrote.
char* WritePrintForm(char* at, int32_t value);
inline constexpr size_t kLongestPrintForm = 12;

// A real assigned to a 16-bit integer: nearest integer, halves to even. Returns false when the
// value lies outside -32768..32767 (an overflow error for the caller's trap).
bool RoundToInt16(double value, int16_t& out);

// Nearest integer with halves to even, for values known to be in range.
int32_t RoundHalfEven(double value);

}  // namespace pb::platform
