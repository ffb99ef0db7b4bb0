#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/disk/file_id.h"

namespace pb::platform {

// The working file: the records drawn since the drawing was last saved, kept whole in memory
// and mirrored in a file that only this program writes, so that a crash loses nothing that
// was handed over. Nothing here goes to the error trap: every call says whether the file on
// disk now holds everything memory holds, and whatever it does not hold is written by the
// next call that succeeds.
class WorkingFile {
 public:
  WorkingFile() = default;
  ~WorkingFile();
  WorkingFile(const WorkingFile&) = delete;
  WorkingFile& operator=(const WorkingFile&) = delete;

  // Puts a new, empty file at `name`: made under a temporary name beside it and moved over
  // whatever is there, so neither what a link points at nor a file linked under that name is
  // touched. False when the folder does not take it.
  bool create(std::string_view name);
  bool isOpen() const { return fd_ >= 0; }
  const std::string& name() const { return name_; }

  // Keeps the bytes (whole records) and writes everything the file does not hold yet.
  bool append(std::string_view records);
  // Keeps the bytes in memory only; the next sync writes them.
  void keep(std::string_view records) { records_.append(records); }
  // The records become these: written afresh beside the file and moved over it, so that a
  // crash leaves the old records or the new ones, never a mix.
  bool replaceAll(std::string_view records);
  // Forgets the records after the first `length` bytes, in the file at once.
  bool cutTo(size_t length);
  // Writes what the file does not hold yet. A file deleted, replaced or changed behind the
  // program's back is written afresh from memory.
  bool sync();
  // Forgets every record and empties the file.
  bool clear();
  // Closes the file; the records stay on disk (and in memory).
  void close();

  std::string_view records() const { return records_; }
  // The open file is the file of that identity, or of that name, however spelt or linked.
  bool isFile(FileId file) const;
  bool isFile(std::string_view name) const;
  bool onDisk() const { return isOpen() && written_ == records_.size(); }

 private:
  // The name still reaches the open file, and the file holds just what was written to it.
  bool stillOurs() const;
  bool writeAfresh();
  bool writeRest();

  std::string name_;
  int fd_ = -1;
  std::string records_;
  size_t written_ = 0;  // bytes of records_ known to be in the file
};

}  // namespace pb::platform
