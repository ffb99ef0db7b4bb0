#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "drawing/record_format.h"

namespace pb {

// Appends to `out` the BASIC statements one record becomes, each with its CR LF: one for most
// kinds, four for a parallelogram, none for an unknown kind. `values` holds the record's
// numbers in file order, `remark` the text of a comment.
void AppendBasicStatements(std::string& out, drawing::RecordKind kind,
                           const std::array<int16_t, 7>& values, std::string_view remark);

}  // namespace pb
