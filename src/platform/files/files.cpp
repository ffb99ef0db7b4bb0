#include "platform/files/files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <string>

#include "platform/basic/basic_numbers.h"
#include "platform/disk/file_names.h"
#include "platform/files/buffered_file.h"
#include "platform/files/field_reading.h"

namespace pb::platform {

namespace {

// Append keeps the existing contents and Output empties them; both create a missing file, while
// Input needs it to exist.
int OpenFlags(FileTable::Mode mode) {
  switch (mode) {
    case FileTable::Mode::Output:
      return O_WRONLY | O_CREAT | O_TRUNC;
    case FileTable::Mode::Append:
      return O_WRONLY | O_CREAT | O_APPEND;
    case FileTable::Mode::Input:
      break;
  }
  return O_RDONLY;
}

// A drawing is read only from a regular file; writing may also go to a device (a printer, the
// null device). Directories, pipes and sockets are not files of this kind.
bool IsUsableFile(int fd, FileTable::Mode mode) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  if (mode == FileTable::Mode::Input) return S_ISREG(info.st_mode);
  return S_ISREG(info.st_mode) || S_ISCHR(info.st_mode);
}

// A failure the system gave no reason for (a number not open, a bad name, a field that is no
// number).
FileError Refused() {
  return {};
}

// A write to the open file that the system refused, for the reason in errno.
FileError WriteRefused(const std::string& name) {
  const int reason = errno;
  return {reason, "cannot write '" + name + "': " + std::strerror(reason)};
}

}  // namespace

struct FileTable::OpenFile {
  OpenFile(int fd, Mode mode, std::string_view name) : file(fd), mode(mode), name(name) {}
  BufferedFile file;
  Mode mode;
  std::string name;
  std::string field;  // scratch for the field being read
};

// An unreadable current directory gives an empty path, and the message then says "the current
// folder".
std::string WhyNotOpened(std::string_view name, bool creating, int error) {
  std::error_code ec;
  const std::string folder = std::filesystem::current_path(ec).string();
  return std::string(creating ? "cannot create '" : "cannot open '") + std::string(name) + "' in " +
         (folder.empty() ? "the current folder" : folder) + ": " + std::strerror(error);
}

FileTable::FileTable() = default;

FileTable::~FileTable() {
  closeAll();
}

Outcome FileTable::open(std::string_view name, Mode mode, int number) {
  if (number < kFirst || number > kLast || files_[number]) return Refused();
  if (!IsAcceptableName(name)) return Refused();
  std::string path(name);
  // Without waiting: a pipe with nobody at its other end must not hang the program.
  int fd = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) {
    const int reason = errno;
    return FileError{reason, WhyNotOpened(name, mode == Mode::Output, reason)};
  }
  if (!IsUsableFile(fd, mode) || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return Refused();
  }
  files_[number] = std::make_unique<OpenFile>(fd, mode, name);
  return {};
}

Outcome FileTable::adoptForOutput(int fd, int number) {
  return adopt(fd, Mode::Output, number, "standard output");
}

Outcome FileTable::adoptForInput(int fd, int number, std::string_view name) {
  return adopt(fd, Mode::Input, number, name);
}

Outcome FileTable::adopt(int fd, Mode mode, int number, std::string_view name) {
  if (number < kFirst || number > kLast || files_[number] || fd < 0) return Refused();
  files_[number] = std::make_unique<OpenFile>(fd, mode, name);
  return {};
}

Outcome FileTable::close(int number) {
  if (!isOpen(number)) return {};
  std::unique_ptr<OpenFile> closing = std::move(files_[number]);
  if (!closing->file.close()) return WriteRefused(closing->name);  // what was still buffered
  return {};
}

void FileTable::closeAll() {
  // The end of the program: nothing is reported any more.
  for (auto& file : files_) file.reset();
}

bool FileTable::isOpen(int number) const {
  return number >= kFirst && number <= kLast && files_[number] != nullptr;
}

void FileTable::whileWorking() {
  if (--stepsUntilWorkCall_ > 0) return;
  // Reset before the hook runs, so a nested call starts a new count of 32 instead of running the
  // hook again at once.
  stepsUntilWorkCall_ = kStepsPerWorkCall;
  if (onWork) onWork();
}

FileTable::OpenFile* FileTable::get(int number, bool forInput) {
  if (!isOpen(number)) return nullptr;
  OpenFile* f = files_[number].get();
  // Output and Append both count as writing: for Append with forInput false, false == false yields
  // the file.
  return (f->mode == Mode::Input) == forInput ? f : nullptr;
}

Outcome FileTable::writeText(int number, std::string_view text) {
  OpenFile* f = get(number, false);
  if (!f) return Refused();
  if (!f->file.write(text)) return WriteRefused(f->name);
  return {};
}

Outcome FileTable::writeLineEnd(int number) {
  return writeText(number, "\r\n");
}

Outcome FileTable::flush(int number) {
  OpenFile* f = get(number, false);
  if (!f) return Refused();
  if (!f->file.flush()) return WriteRefused(f->name);
  return {};
}

Outcome FileTable::readNumber(int number, int16_t& value) {
  OpenFile* f = get(number, true);
  return f ? readNumber(*f, value) : Refused();
}

Outcome FileTable::readNumber(OpenFile& f, int16_t& value) {
  double number = 0;
  if (!ReadNumberField(f.file, f.field, number) || f.file.readFailed()) return Refused();
  int16_t result = 0;
  if (!RoundToInt16(number, result)) return Refused();  // overflow
  value = result;
  return {};
}

Outcome FileTable::readText(int number, std::string& value) {
  OpenFile* f = get(number, true);
  if (!f || !ReadTextField(f->file, f->field) || f->file.readFailed()) return Refused();
  value.swap(f->field);  // the scratch is cleared before its next use
  return {};
}

Outcome FileTable::readLine(int number, std::string& value) {
  OpenFile* f = get(number, true);
  if (!f || !ReadWholeLine(f->file, f->field) || f->file.readFailed()) return Refused();
  value.swap(f->field);  // the scratch is cleared before its next use
  return {};
}

bool FileTable::atEnd(int number) {
  OpenFile* f = get(number, true);
  if (!f) return true;                          // a loop that tests the end stops
  return f->file.peek() == BufferedFile::kEnd;  // a read that failed ends the data too
}

// Reads nothing itself, so it is empty until a call such as atEnd has filled the buffer. The view
// may contain a Ctrl-Z, and the next refill overwrites its bytes.
std::string_view FileTable::buffered(int number) {
  OpenFile* f = get(number, true);
  if (!f || f->file.readFailed()) return {};
  return f->file.ahead();
}

void FileTable::take(int number, size_t count) {
  // The count is not checked against the buffer, so it must not exceed the size of what buffered()
  // returned.
  if (OpenFile* f = get(number, true)) f->file.skip(count);
}

bool FileTable::readFailed(int number) const {
  return isOpen(number) && files_[number]->mode == Mode::Input && files_[number]->file.readFailed();
}

std::optional<FileId> FileTable::identity(int number) const {
  if (!isOpen(number)) return {};
  return IdOfOpenFile(files_[number]->file.fd());
}

}  // namespace pb::platform
