#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/record_format.h"

namespace pb {

// The BASIC statements one record becomes, without line ends: one for most kinds, four for a
// parallelogram, none for an unknown kind. `values` holds the record's numbers in file order,
// `remark` the text of a comment.
std::vector<std::string> BasicStatements(drawing::RecordKind kind,
                                         const std::array<int16_t, 7>& values,
                                         std::string_view remark);

}  // namespace pb
