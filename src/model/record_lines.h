#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "model/floor.h"
#include "model/record.h"
#include "platform/files/files.h"

namespace pb::model {

// Why a line of a drawing file is no record, in the converter's words; the message line shows
// them in upper case. Empty when it is one.
namespace refusals {
inline constexpr std::string_view kUnknownKind = "no record kind";
inline constexpr std::string_view kCutShort = "a record cut short";
inline constexpr std::string_view kNotANumber = "a field that is not a number";
inline constexpr std::string_view kOutside16Bits = "a number outside -32768..32767";
inline constexpr std::string_view kBadColour = "a colour outside 0..15";
inline constexpr std::string_view kTrailingText = "more fields than the kind has";
inline constexpr std::string_view kNulInComment = "a comment with a NUL byte";
inline constexpr std::string_view kLongComment = "a comment over 255 characters";
inline constexpr std::string_view kLongLine = "a line longer than 4096 bytes";
}  // namespace refusals

// The longest line a record can be: a comment of 255 characters, or numbers with room for
// blanks a hand edit put around them.
inline constexpr size_t kLongestRecordLine = 4096;
inline constexpr size_t kLongestComment = 255;

// One line of a drawing file (without its line end) as a record: the kind, then its numbers,
// each after one comma with blanks or tabs around it, a number as VAL reads it and taken to
// the nearest 16-bit integer; a comment's text is the rest of the line. Returns why it is no
// record ("" when it is one). A line of blanks only is no record and no fault: `record.kind`
// stays Unknown.
std::string_view ParseRecordLine(std::string_view line, Record& record);

// How reading one record went.
enum class RecordRead {
  Complete,  // a record
  Ended,     // the end of the data (a Ctrl-Z, the file's end, or a read that failed)
  Refused,   // a line that is no record: refusal() says why, lineNumber() where
};

// The records of an open drawing file, one line after the other, read in place from the
// file's buffer. Blank lines are passed over; the first line that is no record stops the
// reading: nothing is made of it or of what follows.
class RecordReader {
 public:
  RecordReader(platform::FileTable& files, int number) : files_(files), number_(number) {}
  RecordRead next();
  const Record& record() const { return record_; }
  // The line of the record just read or refused, counted from 1.
  int64_t lineNumber() const { return line_; }
  std::string_view refusal() const { return refusal_; }

 private:
  // The next line's bytes, without its line end; false at the end of the data.
  bool nextLine(std::string_view& line);

  platform::FileTable& files_;
  int number_;
  Record record_;
  int64_t line_ = 0;
  std::string_view refusal_;
  std::string scratch_;   // a line that runs across the end of the buffer
  bool afterCr_ = false;  // an LF that follows belongs to the line before
};

// Where a drawing file stopped being a drawing: the line that is no record, and why (an empty
// reason when every line was one).
struct NotARecord {
  int64_t line = 0;
  std::string_view reason;
  bool found() const { return !reason.empty(); }
};

// A refusal for the message lines: " ERROR: LINE n IS NO RECORD." and the reason, in upper
// case, each padded to `width`.
std::string RefusalUpperLine(int64_t lineNumber, size_t width);
std::string RefusalLowerLine(std::string_view reason, size_t width);

}  // namespace pb::model
