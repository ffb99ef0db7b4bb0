/*
 * Keeps records in memory and brings a file up to them in one of two ways: writeRest adds the
 * missing tail to the open file, and writeAfresh writes everything to a temporary that takes over
 * the name. written_ tells how far the file has come and moves forward only after a successful
 * sync to disk. After a failed write memory stays ahead, and a later sync catches up.
 */
#include "platform/disk/working_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/disk/descriptor_io.h"
#include "platform/disk/replace_file.h"

namespace pb::platform {

WorkingFile::~WorkingFile() {
  close();
}

bool WorkingFile::create(std::string_view name) {
  close();
  name_ = name;
  records_.clear();
  written_ = 0;
  return writeAfresh();
}

bool WorkingFile::append(std::string_view records) {
  keep(records);
  return sync();
}

bool WorkingFile::cutTo(size_t length) {
  if (length >= records_.size()) return sync();
  records_.resize(length);
  // The bytes cut off never reached the file: with 300 kept, 200 written and a cut to 250, sync
  // has 50 left to add.
  if (written_ <= length) return sync();
  if (isOpen() && stillOurs() && ::ftruncate(fd_, static_cast<off_t>(length)) == 0 &&
      SyncToDisk(fd_, true)) {
    written_ = length;
    return sync();
  }
  // The file may still hold the records that went: it is written afresh, now or later.
  close();
  written_ = 0;
  return writeAfresh();
}

bool WorkingFile::sync() {
  if (name_.empty()) return false;
  if (!isOpen() || !stillOurs()) return writeAfresh();
  return writeRest();
}

bool WorkingFile::replaceAll(std::string_view records) {
  records_.assign(records);
  close();
  written_ = 0;
  return !name_.empty() && writeAfresh();
}

bool WorkingFile::clear() {
  records_.clear();
  written_ = 0;
  if (isOpen() && stillOurs()) return ::ftruncate(fd_, 0) == 0 || writeAfresh();
  return !name_.empty() && writeAfresh();
}

void WorkingFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool WorkingFile::isFile(FileId file) const {
  return IdOfOpenFile(fd_) == file;
}

bool WorkingFile::isFile(std::string_view name) const {
  const std::optional<FileId> file = IdOfFile(name);
  return file && isFile(*file);
}

bool WorkingFile::stillOurs() const {
  struct stat byName {
  }, byHandle{};
  // lstat, not stat: a link put in place of the file must not pass for it.
  if (::lstat(name_.c_str(), &byName) != 0 || ::fstat(fd_, &byHandle) != 0) return false;
  return IdOf(byName) == IdOf(byHandle) && static_cast<size_t>(byHandle.st_size) == written_;
}

bool WorkingFile::writeRest() {
  if (written_ == records_.size()) return true;
  std::string_view rest = std::string_view(records_).substr(written_);
  if (WriteAllAt(fd_, rest, static_cast<off_t>(written_)) && SyncToDisk(fd_, true)) {
    written_ = records_.size();
    return true;
  }
  // No half record stays behind: the file is cut back to the last whole one.
  const int reason = errno;
  // Also keeps the file's length equal to written_, which stillOurs checks before the next write.
  if (::ftruncate(fd_, static_cast<off_t>(written_)) != 0) {
    close();  // its length is unknown now: the next write starts a fresh file
  }
  errno = reason;
  return false;
}

bool WorkingFile::writeAfresh() {
  std::string temporary;
  const int fd = OpenFileBeside(name_, temporary);
  if (fd < 0) return false;
  if (!WriteAllAt(fd, records_, 0) || !SyncToDisk(fd, true) || !ReplaceWith(temporary, name_)) {
    const int reason = errno;
    ::close(fd);
    RemoveQuietly(temporary);
    errno = reason;
    return false;
  }
  // The old descriptor goes only once the new file has the name. `fd` still refers to that file
  // after the move, so it need not be opened again.
  close();
  fd_ = fd;
  written_ = records_.size();
  return true;
}

}  // namespace pb::platform
