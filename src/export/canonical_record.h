#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "export/basic_statements.h"
#include "platform/field_reading.h"

namespace pb {

// The room PutCanonicalRecord needs at `out`: the longest statements of any record.
inline constexpr size_t kCanonicalRecordRoom =
    BasicStatementsRoom(std::string_view{}) + platform::kMaxFieldLength;

// What the records read so far leave for the next one, as the general reading keeps them: a
// record cut short keeps the values its reads did not reach, and a remark whose text cannot be
// read repeats the latest remark.
struct RecordsSoFar {
  std::array<int16_t, 7> values{};
  std::string remark;
};

// A record exactly as the program writes it, whole at the start of `ahead`: its kind, then
// ",", each number in print form (sign position, digits without leading zeros, one blank)
// separated by ",", then CR LF; or "rem," and a text without CR, LF or Ctrl-Z, then CR LF.
// The line end's LF run must end inside `ahead`. For such a record the statements are written
// at `out` (kCanonicalRecordRoom bytes of room) with the numbers copied as they stand, since a
// print form read back prints as itself; its numbers or text go to `soFar`, `taken` is the record's
// length with its line end, and the byte after the statements is returned. Anything else:
// nullptr, with nothing written, so the record can be read the general way.
char* PutCanonicalRecord(std::string_view ahead, char* out, RecordsSoFar& soFar, size_t& taken);

// As many such records as follow each other at the start of `ahead` and fit before `outEnd`
// (each is given kCanonicalRecordRoom), in one go: the byte after their statements is
// returned and `taken` is their length, 0 when the first is none.
char* PutCanonicalRecords(std::string_view ahead, char* out, const char* outEnd,
                          RecordsSoFar& soFar, size_t& taken);

}  // namespace pb
