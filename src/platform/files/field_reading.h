#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/buffered_file.h"

namespace pb::platform {

// The reading rules of INPUT # and LINE INPUT #. Each returns false when the end of the data
// comes before the field (or, for a quoted text, before its closing quote); the field is then
// unusable and the caller reports the failure.
inline constexpr size_t kMaxFieldLength = 255;

// A number field and its value as VAL gives it; `scratch` holds a field that runs across the
// buffer's end.
bool ReadNumberField(BufferedFile& file, std::string& scratch, double& value);
bool ReadTextField(BufferedFile& file, std::string& field);
// The rest of the line up to CR, LF or the end of the data, cut to kMaxFieldLength; the line
// end and any cut-off tail are taken too.
bool ReadWholeLine(BufferedFile& file, std::string& line);

// The value of the number at the start of a field, as VAL reads it: optional sign, digits with
// an optional decimal point, an optional exponent (E or D). 0 when the field starts otherwise.
double BasicNumberValue(std::string_view field);

}  // namespace pb::platform
