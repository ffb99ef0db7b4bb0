/*
 * Checks the numbered-file table that reads and writes drawing records: field parsing, buffered
 * writing, opening rules and file identity. Tests work through a wrapper that passes calls on to
 * the real table and adds up the failed outcomes, so a test can compare both what a call returned
 * and how many calls failed. Input cases write raw bytes to disk, open them under a number and
 * read them back field by field; output cases write through the table and read the bytes back
 * directly. A number has to be closed before it can be opened again, so the loops that reuse one
 * close it in each round.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/basic/basic_numbers.h"
#include "platform/disk/file_id.h"
#include "platform/files/files.h"
#include "support/temp_dir.h"

namespace pb::platform {
namespace {

using test::TempDir;
using Mode = FileTable::Mode;

// The table under test, counting the operations whose outcome says they failed.
struct CountingTable {
  FileTable table;
  int failures = 0;

  // Passes the outcome on unchanged, so a test can assert on it and still compare the running
  // total afterwards.
  Outcome count(Outcome outcome) {
    if (!outcome) ++failures;
    return outcome;
  }
  Outcome open(std::string_view name, Mode mode, int number) {
    return count(table.open(name, mode, number));
  }
  Outcome close(int number) { return count(table.close(number)); }
  Outcome writeText(int number, std::string_view text) {
    return count(table.writeText(number, text));
  }
  Outcome writeLineEnd(int number) { return count(table.writeLineEnd(number)); }
  Outcome flush(int number) { return count(table.flush(number)); }
  Outcome readNumber(int number, int16_t& value) { return count(table.readNumber(number, value)); }
  Outcome readText(int number, std::string& value) { return count(table.readText(number, value)); }
  Outcome readLine(int number, std::string& value) { return count(table.readLine(number, value)); }
  // These three give no outcome, so they go straight through and never change the count.
  bool atEnd(int number) { return table.atEnd(number); }
  bool isOpen(int number) const { return table.isOpen(number); }
  std::optional<FileId> identity(int number) const { return table.identity(number); }
};

// The order of the members matters: they are destroyed in reverse, so the table is gone before the
// directory that holds its files. The reference comes last because it binds to a member of the
// table's wrapper.
struct FilesTest : ::testing::Test {
  TempDir dir;
  CountingTable files;
  int& failures = files.failures;
};

// --- field reading --------------------------------------------------------------------------

// ops: T text field, N number field, L whole line, E end-of-file test. Each result is the text
// read, the number in decimal, "!" for a failure, "eof" or "more".
struct ReadCase {
  const char* name;
  std::string bytes;
  std::string ops;
  std::vector<std::string> expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

// Runs one letter of ops after another on file number 1, which the caller has opened for input.
// Later letters still run after a failure, so a case can show what follows one: "9...9 , 1e999 , 5
// " gives "!", "!", "5".
std::vector<std::string> Perform(CountingTable& files, const std::string& ops) {
  std::vector<std::string> results;
  for (char op : ops) {
    const int before = files.failures;
    // Marker values that a failed read has to leave alone. One case really reads 12345, which does
    // no harm because the markers are compared only after a failure.
    std::string text = "unchanged";
    int16_t number = 12345;
    bool ok = true;
    switch (op) {
      case 'T':
        ok = files.readText(1, text).ok();
        break;
      case 'L':
        ok = files.readLine(1, text).ok();
        break;
      case 'N':
        ok = files.readNumber(1, number).ok();
        // Converted after a failure too, so an untouched number shows up below as the text
        // "12345".
        text = std::to_string(number);
        break;
      case 'E':
        text = files.atEnd(1) ? "eof" : "more";
        break;
    }
    if (!ok) {
      // Exactly one more failure: the count and the returned outcome must agree for each
      // operation.
      EXPECT_EQ(files.failures, before + 1) << "a failure says so in its outcome";
      EXPECT_TRUE(text == "unchanged" || text == "12345") << "a failed read keeps its target";
      text = "!";
    }
    results.push_back(text);
  }
  return results;
}

class FieldReading : public FilesTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(FieldReading, ReadsTheFieldsOfTheFile) {
  const ReadCase& c = GetParam();
  TempDir::write("IN.TXT", c.bytes);
  ASSERT_TRUE(files.open("IN.TXT", Mode::Input, 1));
  EXPECT_EQ(Perform(files, c.ops), c.expected);
}

// 300 characters are 45 more than one text field takes, so the case reads 255 and then 45 from the
// same line. The line of exactly 255 checks that its CR LF is still consumed: the next read must
// give "x", not an empty line.
const std::string kLongText(300, 'a');
const std::string kLine255(255, 'b');

// Some results worth tracing: 2.5 gives 2 and 3.5 gives 4, as halves go to the even neighbour,
// while 32767.5 would round to 32768 and so fails. Text that starts no number reads as 0, but
// "12x" reads as 12. In the buffer cases, 65534 blanks leave room for only "1" and "2" of 12345
// before the 65536-byte end; 65530 blanks, four digits and two more blanks put the comma first in
// the next fill.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldReading,
    ::testing::Values(
        ReadCase{"LineRecord",
                 "l, 100 , 50 , 300 , 200 , 15 \r\n",
                 "TNNNNNE",
                 {"l", "100", "50", "300", "200", "15", "eof"}},
        ReadCase{"LastLineWithoutLineEnd",
                 "c, 10 ,-20 , 0 , 4 ",
                 "TNNNNE",
                 {"c", "10", "-20", "0", "4", "eof"}},
        ReadCase{"ExtraLineFeedsAfterCr",
                 "ps, 1 , 2 , 3 \r\n\n\nps, 4 , 5 , 6 \r\n",
                 "TNNNTNNNE",
                 {"ps", "1", "2", "3", "ps", "4", "5", "6", "eof"}},
        ReadCase{"CtrlZEndsTheData",
                 "ps, 1 , 2 , 3 \r\n\x1a"
                 "ps, 9 ",
                 "TNNNET",
                 {"ps", "1", "2", "3", "eof", "!"}},
        ReadCase{"QuotedTextKeepsCommas", "\"a, b\" , next\r\n", "TTE", {"a, b", "next", "eof"}},
        ReadCase{
            "BareTextKeepsInnerAndTrailingBlanks", "  hello world ,x", "TT", {"hello world ", "x"}},
        ReadCase{
            "RemainderOfARemLine", "rem,a, b ,c\r\nl, 1 ", "TLTN", {"rem", "a, b ,c", "l", "1"}},
        ReadCase{"TextFieldStopsAt255",
                 kLongText + "\r\n",
                 "TTE",
                 {std::string(255, 'a'), std::string(45, 'a'), "eof"}},
        ReadCase{"LineOf255ThenCrLf", kLine255 + "\r\nx", "LLE", {kLine255, "x", "eof"}},
        ReadCase{"EmptyLine", "\r\nabc", "LL", {"", "abc"}},
        ReadCase{"CutRecord", "l, 1 , 2 ", "TNNNN", {"l", "1", "2", "!", "!"}},
        ReadCase{"SixteenBitLimits",
                 "32768 ,-32769 , 32767 ,-32768 ",
                 "NNNN",
                 {"!", "!", "32767", "-32768"}},
        ReadCase{"HalvesRoundToEven",
                 "2.5 , 3.5 ,-2.5 , 0.5 , 1E2 , 1.5D1 , 32767.5 ",
                 "NNNNNNN",
                 {"2", "4", "-2", "0", "100", "15", "!"}},
        ReadCase{"NotANumberReadsAsZero", "abc , , +7 ,-,x9 ", "NNNNN", {"0", "0", "7", "0", "0"}},
        ReadCase{"HugeNumberIsAnOverflow",
                 std::string(254, '9') + " , 1e999 , 5 ",
                 "NNN",
                 {"!", "!", "5"}},
        ReadCase{"EmptyFile", "", "ETLN", {"eof", "!", "!", "!"}},
        ReadCase{"UnclosedQuote", "\"abc", "T", {"!"}},
        ReadCase{"UnixLineEnds", "1\n\n2\nx", "NNTE", {"1", "2", "x", "eof"}},
        ReadCase{"BlanksAndTabsBeforeTheComma", "5 \t , 6 \t\r\n7", "NNNE", {"5", "6", "7", "eof"}},
        ReadCase{"OtherCharacterAfterAFieldIsLeft", "\"ab\"cd,e", "TTT", {"ab", "cd", "e"}},
        ReadCase{"OnlyBlanksLeft", "1 ,   ", "NEN", {"1", "more", "!"}},
        ReadCase{"PlainIntegersOfEveryForm",
                 " 007 ,+12 ,-0 , 99999 , 123456 ,12x ,5\t,6",
                 "NNNNNNNN",
                 {"7", "12", "0", "!", "!", "12", "5", "6"}},
        // The read buffer holds 64 KiB: a field or its separator can lie across its end.
        ReadCase{"NumberAcrossTheBufferEnd",
                 std::string(65534, ' ') + "12345 , 6 ",
                 "NNE",
                 {"12345", "6", "eof"}},
        ReadCase{"SeparatorAcrossTheBufferEnd",
                 std::string(65530, ' ') + "1234  , 5\r\n",
                 "NNE",
                 {"1234", "5", "eof"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, ManyRecordsReadBackInOrder) {
  ASSERT_TRUE(files.open("BIG.TXT", Mode::Output, 2));
  for (int i = 0; i < 100000; ++i) {
    // The outcomes in this loop are not looked at one by one; the failure count at the end covers
    // them all.
    files.writeText(2, "ps,");
    // The remainders keep the values inside 16 bits, from 0 to 29999 here and from -699 to 0
    // below.
    files.writeText(2, PrintForm(i % 30000));
    files.writeText(2, ",");
    files.writeText(2, PrintForm(-(i % 700)));
    files.writeLineEnd(2);
  }
  files.close(2);
  ASSERT_TRUE(files.open("BIG.TXT", Mode::Input, 1));
  std::string kind;
  int16_t a = 0, b = 0;
  int count = 0;
  bool allMatch = true;
  // The loop relies on the last number of a line taking the line end with it; otherwise the end
  // would be noticed late and the count would pass 100000.
  while (!files.atEnd(1)) {
    files.readText(1, kind);
    files.readNumber(1, a);
    files.readNumber(1, b);
    allMatch = allMatch && kind == "ps" && a == count % 30000 && b == -(count % 700);
    ++count;
  }
  EXPECT_EQ(count, 100000);
  EXPECT_TRUE(allMatch);
  EXPECT_EQ(failures, 0);
}

// --- writing ----------------------------------------------------------------------------------

TEST_F(FilesTest, WritesTextIntegersInPrintFormAndCrLf) {
  ASSERT_TRUE(files.open("OUT.TXT", Mode::Output, 2));
  EXPECT_TRUE(files.writeText(2, "l,"));
  EXPECT_TRUE(files.writeText(2, PrintForm(100)));
  EXPECT_TRUE(files.writeText(2, ","));
  EXPECT_TRUE(files.writeText(2, PrintForm(-5)));
  EXPECT_TRUE(files.writeText(2, ","));
  EXPECT_TRUE(files.writeText(2, PrintForm(0)));
  EXPECT_TRUE(files.writeLineEnd(2));
  EXPECT_TRUE(files.flush(2));
  // Read while number 2 is still open, so the bytes can only have come from the flush and not from
  // the close.
  EXPECT_EQ(TempDir::read("OUT.TXT"), "l, 100 ,-5 , 0 \r\n") << "flush hands the bytes over";
  files.close(2);
  EXPECT_FALSE(files.isOpen(2));
  EXPECT_EQ(failures, 0);
}

TEST_F(FilesTest, OutputCutsAppendAddsAndCreates) {
  TempDir::write("A.TXT", "old\r\n");
  ASSERT_TRUE(files.open("A.TXT", Mode::Append, 1));
  files.writeText(1, "new");
  files.close(1);
  EXPECT_EQ(TempDir::read("A.TXT"), "old\r\nnew");
  ASSERT_TRUE(files.open("FRESH.TXT", Mode::Append, 1));
  files.close(1);
  EXPECT_TRUE(std::filesystem::exists("FRESH.TXT"));
  // Opening for output is enough to empty the file; nothing is written before the close.
  ASSERT_TRUE(files.open("A.TXT", Mode::Output, 1));
  files.close(1);
  EXPECT_EQ(TempDir::read("A.TXT"), "");
  EXPECT_EQ(failures, 0);
}

TEST_F(FilesTest, AFailingWriteSaysWhy) {
  ASSERT_TRUE(files.open("/dev/full", Mode::Output, 2));
  // Only buffered, so no failure is counted yet; the device reports that it is full when the flush
  // writes.
  files.writeText(2, "x");
  const Outcome flushed = files.flush(2);
  EXPECT_FALSE(flushed);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(flushed.error().system, ENOSPC) << "the system's reason is kept for the messages";
  EXPECT_EQ(flushed.error().message, "cannot write '/dev/full': No space left on device");
  files.writeText(2, "y");
  const Outcome closed = files.close(2);  // what is left buffered cannot be written either
  EXPECT_FALSE(closed);
  EXPECT_EQ(closed.error().system, ENOSPC);
  EXPECT_EQ(failures, 2);
  // A close that fails still frees the number.
  EXPECT_FALSE(files.isOpen(2));
}

// Fields read straight from the read buffer must read the same where the buffer's 64 KiB end
// falls inside them, their separators or the line ends after them.
TEST_F(FilesTest, FieldsAcrossTheEndOfTheReadBufferReadTheSame) {
  const std::string records = "lbf , 12 , -7 \r\n\n\nps,3 ,4 \t, 5\n\nc , 1 \r\n 9 ";
  const std::vector<std::string> expected = {"lbf ", "12", "-7", "ps", "3",
                                             "4",    "5",  "c ", "1",  "9"};
  // The records take 43 bytes. With 65496 blanks before them the buffer ends just ahead of the
  // last field, " 9 "; each further blank moves that end one byte back through the records, until
  // at 65538 it lies in the blanks.
  for (size_t before = 65536 - 40; before <= 65536 + 2; ++before) {
    SCOPED_TRACE(before);
    TempDir::write("IN.TXT", std::string(before, ' ') + records);
    ASSERT_TRUE(files.open("IN.TXT", Mode::Input, 1));
    std::vector<std::string> read;
    for (const char* op : {"T", "N", "N", "T", "N", "N", "N", "T", "N", "N"}) {
      std::string text;
      int16_t number = 0;
      // A failed read adds nothing, so the list comes out short and the comparison below fails.
      if (*op == 'T' ? files.readText(1, text) : files.readNumber(1, number))
        read.push_back(*op == 'T' ? text : std::to_string(number));
    }
    EXPECT_EQ(read, expected);
    EXPECT_TRUE(files.atEnd(1));
    files.close(1);
  }
  EXPECT_EQ(failures, 0);
}

TEST_F(FilesTest, WrongModeOrClosedNumberFails) {
  TempDir::write("IN.TXT", "1 ");
  ASSERT_TRUE(files.open("IN.TXT", Mode::Input, 1));
  ASSERT_TRUE(files.open("OUT.TXT", Mode::Output, 2));
  int16_t n = 7;
  std::string s = "keep";
  EXPECT_FALSE(files.writeText(1, "x"));
  EXPECT_FALSE(files.readNumber(2, n));
  EXPECT_FALSE(files.readLine(3, s));
  EXPECT_TRUE(files.atEnd(2)) << "a number open for output is at its end: a loop stops";
  EXPECT_EQ(failures, 3);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(s, "keep");
  // Closing succeeds even for 0, a number that open refuses.
  EXPECT_TRUE(files.close(3));  // not open: ignored
  EXPECT_TRUE(files.close(0));
  EXPECT_EQ(failures, 3);
}

// --- opening ----------------------------------------------------------------------------------

TEST_F(FilesTest, ANumberAlreadyOpenOrOutOfRangeFails) {
  ASSERT_TRUE(files.open("A.TXT", Mode::Output, 1));
  EXPECT_FALSE(files.open("B.TXT", Mode::Output, 1));
  // Both 0 and 4 lie outside the numbers the table takes. The number is refused before the file is
  // touched, so no B.TXT may appear.
  EXPECT_FALSE(files.open("B.TXT", Mode::Output, 0));
  EXPECT_FALSE(files.open("B.TXT", Mode::Output, 4));
  EXPECT_EQ(failures, 3);
  EXPECT_FALSE(std::filesystem::exists("B.TXT"));
}

TEST_F(FilesTest, MissingFileForInputFails) {
  EXPECT_FALSE(files.open("NOPE.TXT", Mode::Input, 1));
  EXPECT_FALSE(files.isOpen(1));
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(std::filesystem::exists("NOPE.TXT"));
}

TEST_F(FilesTest, BadNamesFailAndOpenNothingElse) {
  std::filesystem::create_directory("DIR");
  // The NUL name is built with its length, as a plain literal would stop at "A". The last name is
  // 4 + 251 + 2 = 257 bytes although none of its parts exceeds 255, so it tests the limit on the
  // whole name.
  const std::vector<std::string> names = {
      "",
      std::string("A\0B", 3),
      "A\nB",
      "A\rB",
      "TAB\tX",
      "DEL\x7f",
      "DIR",
      "DIR/",
      ".",
      std::string(256, 'X'),
      "DIR/" + std::string(251, 'Y') + "/Z",
  };
  for (const std::string& name : names) {
    for (Mode mode : {Mode::Output, Mode::Input, Mode::Append}) {
      int before = failures;
      EXPECT_FALSE(files.open(name, mode, 1)) << "name of " << name.size() << " bytes";
      EXPECT_EQ(failures, before + 1);
      EXPECT_FALSE(files.isOpen(1));
    }
  }
  EXPECT_FALSE(std::filesystem::exists("A")) << "a NUL must not cut the name short";
  // Only the directory made above is in the folder.
  int entries = 0;
  // Counting the entries catches a file created under some altered form of a name, which a check
  // for one given name would miss.
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(".")) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, APipeOrADeviceIsNoDrawingToRead) {
  // An ordinary open of a pipe blocks until the other end is opened, and this test has no other
  // end: a table that waited would hang here.
  ASSERT_EQ(mkfifo("PIPE", 0644), 0);
  EXPECT_FALSE(files.open("PIPE", Mode::Input, 1)) << "and it does not wait for a writer";
  EXPECT_FALSE(files.open("PIPE", Mode::Output, 1)) << "nor for a reader";
  EXPECT_FALSE(files.open("/dev/zero", Mode::Input, 1));
  EXPECT_EQ(failures, 3);
  EXPECT_TRUE(files.open("/dev/null", Mode::Output, 1)) << "writing to a device is fine";
}

TEST_F(FilesTest, LongestAcceptableNameWorks) {
  // 255 bytes is the longest name accepted; 256 is among the refused names above.
  std::string name(255, 'N');
  ASSERT_TRUE(files.open(name, Mode::Output, 1));
  files.close(1);
  EXPECT_TRUE(std::filesystem::exists(name));
}

TEST_F(FilesTest, IdentityTellsTheSameFile) {
  TempDir::write("ONE.TXT", "");
  TempDir::write("TWO.TXT", "");
  ASSERT_TRUE(files.open("ONE.TXT", Mode::Input, 1));
  const std::optional<FileId> one = files.identity(1);
  ASSERT_TRUE(one);
  // The same file under another spelling of its path: the identity follows the file, not the name.
  EXPECT_EQ(one, IdOfFile("./ONE.TXT"));
  // Asserted first, because an empty identity would also differ from the first one and let the
  // next check pass for nothing.
  ASSERT_TRUE(IdOfFile("TWO.TXT"));
  EXPECT_NE(one, IdOfFile("TWO.TXT"));
  EXPECT_FALSE(IdOfFile("NONE.TXT"));
  EXPECT_FALSE(files.identity(2));
}

// As an unprivileged user a read-only directory refuses the file (root would write anyway).
TEST_F(FilesTest, ReadOnlyDirectoryRefusesOutput) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to switch to the user nobody";
  std::filesystem::create_directory("RO");
  chmod("RO", 0555);
  // The switch of user happens in a child process, as giving up root cannot be taken back and the
  // remaining tests run in this one.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: once the user is no longer root, changing the group is refused. Exit
    // status 3 means the switch failed, which the parent turns into a skip.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    FileTable f;
    const Outcome opened = f.open("RO/W.TXT", Mode::Output, 2);
    // Leaves without the test framework's or the fixture's cleanup, which belongs to the parent.
    // Status 0 means refused with EACCES; success or another reason gives 1.
    _exit(!opened && opened.error().system == EACCES ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot switch to the user nobody here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(std::filesystem::exists("RO/W.TXT"));
}

}  // namespace
}  // namespace pb::platform
