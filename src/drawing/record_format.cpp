#include "drawing/record_format.h"
namespace pb::drawing {
RecordKind KindFromText(std::string_view) {
  return RecordKind::Unknown;
}
const KindInfo* InfoOfKind(RecordKind) {
  return nullptr;
}
const KindInfo* InfoOfTool(int) {
  return nullptr;
}
std::string FormatRecord(const PendingRecord&) {
  return {};
}
bool ReadRecordNumbers(platform::FileTable&, int, RecordKind, std::array<int16_t, 7>&) {
  return false;
}
}  // namespace pb::drawing
