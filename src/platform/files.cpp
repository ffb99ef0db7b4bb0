/*
 * Gives FileTable a form with no files behind it: opening, reading, writing, flushing and identity
 * queries return false, closing does nothing, and no number is ever open. Values passed by
 * reference are left untouched. atEnd answers true, so a loop that reads until the end stops at
 * once instead of spinning on failed reads.
 */
#include "platform/files.h"
namespace pb::platform {
struct FileTable::OpenFile {};
FileTable::FileTable(ErrorTrap& trap) : trap_(trap) {}
FileTable::~FileTable() = default;
bool FileTable::open(std::string_view, Mode, int) {
  return false;
}
void FileTable::close(int) {}
void FileTable::closeAll() {}
bool FileTable::isOpen(int) const {
  return false;
}
bool FileTable::writeText(int, std::string_view) {
  return false;
}
bool FileTable::writeInteger(int, int32_t) {
  return false;
}
bool FileTable::writeLineEnd(int) {
  return false;
}
bool FileTable::flush(int) {
  return false;
}
bool FileTable::readNumber(int, int16_t&) {
  return false;
}
bool FileTable::readText(int, std::string&) {
  return false;
}
bool FileTable::readLine(int, std::string&) {
  return false;
}
bool FileTable::atEnd(int) {
  return true;
}
bool FileTable::identity(int, uint64_t&, uint64_t&) const {
  return false;
}
FileTable::OpenFile* FileTable::get(int, bool) {
  return nullptr;
}
bool FileTable::fail() {
  trap_.fail();
  return false;
}
bool FileIdentity(std::string_view, uint64_t&, uint64_t&) {
  return false;
}
}  // namespace pb::platform
