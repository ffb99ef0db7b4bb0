#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/disk/file_id.h"
#include "platform/files/outcome.h"

namespace pb::platform {

// What the system said when a file of the current directory could not be opened or created
// (for the start-up messages): "cannot create 'NAME' in FOLDER: REASON".
std::string WhyNotOpened(std::string_view name, bool creating, int error);

// BASIC's sequential text files, numbered 1..3. An operation that fails says why in its outcome
// and leaves its target unchanged.
class FileTable {
 public:
  static constexpr int kFirst = 1, kLast = 3;
  enum class Mode { Output, Input, Append };  // "O", "I", "A"

  FileTable();
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // A number already open, a bad or empty name, a missing file for Input: failure. A name the
  // system cannot take as it stands (control characters, a directory, too long) is a bad name.
  Outcome open(std::string_view name, Mode mode, int number);
  // Takes over a descriptor already open for writing (standard output) as a number.
  Outcome adoptForOutput(int fd, int number);
  // Takes over a descriptor already open for reading (a pipe, too) as a number; `name` is the
  // file's for messages.
  Outcome adoptForInput(int fd, int number, std::string_view name);
  // What was still buffered goes to the system first. A number that is not open is ignored.
  Outcome close(int number);
  void closeAll();
  bool isOpen(int number) const;

  Outcome writeText(int number, std::string_view text);
  Outcome writeLineEnd(int number);  // CR LF
  // Pushes what was written to the operating system.
  Outcome flush(int number);

  // INPUT #: one number field into a 16-bit integer (nearest, halves to even); a field that is
  // not a number reads as 0; a value outside 16 bits or the end of the file is a failure.
  Outcome readNumber(int number, int16_t& value);
  // INPUT #: one text field, quoted or bare.
  Outcome readText(int number, std::string& value);
  // LINE INPUT #: the rest of the line up to its end (CR LF, CR or a bare LF), at most 255
  // characters; the rest of a longer line is passed over, so it is never read as records.
  Outcome readLine(int number, std::string& value);
  // EOF(): the next byte is Ctrl-Z or all bytes are read. Input files only; any other number
  // is at its end, so that a loop that tests the end stops.
  bool atEnd(int number);
  // The bytes of an input file read ahead and not taken yet, for a reader that scans whole
  // records in place (empty when the number is not open for input or a read failed); take()
  // then takes `count` of them.
  std::string_view buffered(int number);
  void take(int number, size_t count);
  // A read of the system failed on an input file (as opposed to its plain end).
  bool readFailed(int number) const;

  // The identity of the file open as a number, for "is this the same file"; nothing when the
  // number is not open.
  std::optional<FileId> identity(int number) const;

  // A loop over the records or lines of a file calls this once for each: at every 32nd call
  // the work hook runs, by which long file work keeps the window alive. (A record takes about
  // a microsecond; a look at the clock costs about as much in the browser.) The reads and
  // writes never call the hook themselves, so they never give the browser its turn.
  void whileWorking();
  std::function<void()> onWork;
  static constexpr int kStepsPerWorkCall = 32;

 private:
  struct OpenFile;
  Outcome adopt(int fd, Mode mode, int number, std::string_view name);
  OpenFile* get(int number, bool forInput);
  Outcome readNumber(OpenFile& f, int16_t& value);

  int stepsUntilWorkCall_ = kStepsPerWorkCall;
  std::array<std::unique_ptr<OpenFile>, kLast + 1> files_;
};

}  // namespace pb::platform
