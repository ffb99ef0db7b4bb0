#include <fcntl.h>
#include <png.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/load_drawing.h"
#include "loops/whole_house.h"
#include "model/layout.h"
#include "platform/display/palette.h"
#include "support/child_story.h"
#include "support/export_samples.h"
#include "support/fill_up.h"
#include "support/patience.h"
#include "support/story.h"
#include "support/temp_dir.h"

namespace pb::test {
namespace {

namespace fs = std::filesystem;
using namespace samples;

// PB_BINARY_DIR must expand to a string literal, because the path is joined to it by literal
// concatenation.
const std::string kConverter = PB_BINARY_DIR "/plotterbench-convert";

// A file that is missing or cannot be opened reads as "", the same as an empty one. A test that
// must tell the two apart needs a Listing as well.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Replaces whatever the file held and reports no failure; a parent directory that does not exist
// is not made.
void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Result {
  // Stays -1 when the command did not end by an ordinary exit, so it cannot be mistaken for an
  // exit code, which lies in 0..255.
  int status = -1;
  std::string out, err;
};

// Runs the converter in a directory (optionally as the unprivileged user nobody).
Result RunConverter(const fs::path& cwd, const std::string& args, bool asNobody = false) {
  // The streams are captured in a directory of their own. In cwd they would turn up in the
  // listings that the tests compare exactly.
  ScratchDir capture;
  const fs::path out = capture.path / "out", err = capture.path / "err";
  if (asNobody) fs::permissions(capture.path, fs::perms::all, fs::perm_options::add);
  // Only the converter gives up its user, group and supplementary groups. The shell, its cd and
  // the redirections still run as the user of the test.
  const std::string prefix =
      asNobody ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
  // args goes in unquoted so that the shell splits it into words: "basic A.DRW -" becomes three
  // arguments. The paths stand in single quotes, which allows spaces in them but not a single
  // quote.
  const std::string command = "cd '" + cwd.string() + "' && " + prefix + "'" + kConverter + "' " +
                              args + " >'" + out.string() + "' 2>'" + err.string() + "'";
  Result result;
  const int status = std::system(command.c_str());
  // The status is the shell's, which passes on the code of the last command it ran. A failed cd
  // therefore also shows up as a non-zero status.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFile(out);
  result.err = ReadFile(err);
  return result;
}

// A PNG as 0xRRGGBB values, row by row.
struct Image {
  // Both stay 0 when reading failed, which is how ReadPng reports an error.
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  // Rows follow one another without gaps: in a picture 640 wide, (3, 2) is element 2 * 640 + 3 =
  // 1283. Nothing checks the range, so the caller must know that the point lies inside.
  uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

// Uses libpng's simplified interface: the first call reads the header, the second decodes the
// pixels. The size is filled in only after both have worked, so any failure returns an empty
// image.
Image ReadPng(const fs::path& path) {
  Image image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  // Must be set between the two calls. PNG_IMAGE_SIZE works from it, three bytes a pixel here, and
  // the second call converts to it whatever colour type the file has.
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) return image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  // Packs three bytes into one value, so 0x12, 0x34, 0x56 become 0x123456, the form in which the
  // palette is compared below.
  for (size_t i = 0; i + 2 < bytes.size(); i += 3)
    image.rgb.push_back(uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
  return image;
}

// --- the two front doors write the same bytes ----------------------------------------------

// Every kind, and blank lines after them.
const std::string kOddDrawing = std::string(kEveryKindDrawing) + "\r\n  \r\n";

// Takes the program's own READY.BAS as the expected result, then asks the converter for the same
// drawing in three ways: into a named file, to standard output and with no OUT at all. The odd
// records make sure that both agree on damaged input too.
TEST(Converter, BasicWritesTheBytesMakeWrites) {
  Story s;
  s.writeFile("ODD.DRW", kOddDrawing);
  s.startWorking();
  Make(s, "ODD.DRW");
  const std::string made = s.file("READY.BAS");
  // Stops here if the program wrote nothing; otherwise two empty results would pass as equal
  // further down.
  ASSERT_NE(made, "");
  // Only the beginning is fixed, since the odd records at the end have no expected text here. What
  // becomes of them is settled by comparing the two results byte for byte.
  EXPECT_TRUE(made.starts_with(WithHeader(kEveryKindStatements)));

  const Result named = RunConverter(s.dir(), "basic ODD.DRW OUT.BAS");
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.out + named.err, "");
  EXPECT_EQ(s.file("OUT.BAS"), made);

  const Result piped = RunConverter(s.dir(), "basic ODD.DRW -");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, made);

  // Without OUT: READY.BAS in the current directory, replacing what is there.
  fs::create_directory(s.dir() / "sub");
  WriteFile(s.dir() / "sub" / "READY.BAS", "OLD");
  // The drawing lies one level up, so this tells the current directory apart from the drawing's:
  // the default READY.BAS belongs to the former.
  const Result beside = RunConverter(s.dir() / "sub", "basic ../ODD.DRW");
  EXPECT_EQ(beside.status, 0) << beside.err;
  EXPECT_EQ(ReadFile(s.dir() / "sub" / "READY.BAS"), made);
  // The exact listing also shows that no temporary file stayed beside the output.
  EXPECT_EQ(Listing(s.dir() / "sub"), (std::set<std::string>{"READY.BAS"}));
}

// A drawing with a line that is no record is refused whole, with the line's number and the
// reason: nothing is written and the file that was there keeps its bytes.
TEST(Converter, BasicAndPngRefuseALineThatIsNoRecord) {
  ScratchDir dir;
  const std::string good = "ps, 20 , 20 , 4 \r\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {good + "ps, 20 , 70000 , 4 \r\n", "BAD.DRW:2: no record: a number outside -32768..32767"},
      {good + good + "l, 1 , 2 , 3 , 4 , 16 \r\n", "BAD.DRW:3: no record: a colour outside 0..15"},
      {std::string("\x89PNG\r\n\x1a\n\0\0", 10), "BAD.DRW:1: no record: no record kind"},
      {std::string(3u << 20, 'x'), "BAD.DRW:1: no record: a line longer than 4096 bytes"},
  };
  for (const auto& [bytes, message] : cases) {
    WriteFile(dir.path / "BAD.DRW", bytes);
    WriteFile(dir.path / "READY.BAS", "OLD");
    for (const std::string command : {"basic BAD.DRW", "png BAD.DRW OUT.PNG"}) {
      const Result r = RunConverter(dir.path, command);
      EXPECT_EQ(r.status, 1) << command << ": " << message;
      EXPECT_EQ(r.err, "plotterbench-convert: " + message + "\n") << command;
    }
    EXPECT_EQ(ReadFile(dir.path / "READY.BAS"), "OLD");
    EXPECT_EQ(Listing(dir.path), (std::set<std::string>{"BAD.DRW", "READY.BAS"}));
  }
}

// A drawing without records is valid input: the result is the bare header and status 0, not an
// error.
TEST(Converter, EmptyDrawingGivesTheHeader) {
  ScratchDir dir;
  WriteFile(dir.path / "E.DRW", "");
  const Result r = RunConverter(dir.path, "basic E.DRW -");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, BasicHeader());
}

// --- BASIC read back into a drawing ------------------------------------------------------------

TEST(Converter, DrawingGivesBackWhatBasicWasGiven) {
  ScratchDir dir;
  WriteFile(dir.path / "ODD.DRW", kEveryKindDrawing);
  // Leaves READY.BAS in the directory, which the rest of the test reads, so nothing below makes
  // sense if this fails.
  ASSERT_EQ(RunConverter(dir.path, "basic ODD.DRW").status, 0);

  // Without OUT: the program's name without .BAS, beside it.
  const Result named = RunConverter(dir.path, "drawing READY.BAS");
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.out + named.err, "");
  EXPECT_EQ(ReadFile(dir.path / "READY"), kEveryKindDrawing);

  const Result piped = RunConverter(dir.path, "drawing READY.BAS -");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, kEveryKindDrawing);

  // Moves the program to a subdirectory under a lower-case name. The default output must drop .bas
  // as well as .BAS, and must land beside the program although the converter runs one level up.
  // The OLD file shows that an existing output is replaced.
  fs::create_directory(dir.path / "sub");
  fs::rename(dir.path / "READY.BAS", dir.path / "sub" / "house.bas");
  WriteFile(dir.path / "sub" / "house", "OLD");
  const Result replacing = RunConverter(dir.path, "drawing sub/house.bas");
  EXPECT_EQ(replacing.status, 0) << replacing.err;
  EXPECT_EQ(ReadFile(dir.path / "sub" / "house"), kEveryKindDrawing);
  EXPECT_EQ(Listing(dir.path),
            (std::set<std::string>{"ODD.DRW", "READY", "sub", "sub/house", "sub/house.bas"}));
}

TEST(Converter, DrawingRefusesALineOrWithSkipLeavesItOut) {
  ScratchDir dir;
  WriteFile(dir.path / "P.BAS",
            "SCREEN 12\r\nPSET (1,2),3\r\nPSET (1,2),16\r\nCLS\x1b[2J\n"
            "REM x\r\x9b"
            "2J \xc3\xa9\x7f\n");
  WriteFile(dir.path / "P", "OLD");
  const Result refused = RunConverter(dir.path, "drawing P.BAS");
  // Without --skip the first bad line ends the run. The good PSET before it must not reach the
  // output either, so P keeps its old content.
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "plotterbench-convert: P.BAS:3: a colour outside 0..15: PSET (1,2),16\n");
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(ReadFile(dir.path / "P"), "OLD");
  EXPECT_EQ(Listing(dir.path), (std::set<std::string>{"P", "P.BAS"}));

  // The terminal sees no control characters of the file, nor any byte from 127 up.
  const Result skipped = RunConverter(dir.path, "drawing --skip P.BAS OUT");
  EXPECT_EQ(skipped.status, 0);
  EXPECT_EQ(skipped.err,
            "plotterbench-convert: warning: left out P.BAS:3: a colour outside 0..15: "
            "PSET (1,2),16\n"
            "plotterbench-convert: warning: left out P.BAS:4: not a form the reader takes: "
            "CLS?[2J\n"
            "plotterbench-convert: warning: left out P.BAS:5: a remark with a CR or more than 255 "
            "characters: REM x??2J ???\n");
  EXPECT_EQ(ReadFile(dir.path / "OUT"), "ps, 1 , 2 , 3 \r\n");
}

// A real program's metacommands, kept as remarks by --skip with its code left out, come back
// from the program `basic` writes, in which no line starts a metacommand.
TEST(Converter, SkipsCodeAndKeepsMetacommandsAsRemarksThatStayRemarks) {
  ScratchDir dir;
  WriteFile(dir.path / "REAL.BAS",
            "'$INCLUDE: 'qb.bi'\r\nREM $DYNAMIC\r\nDIM a(10)\r\nSCREEN 12, 0\r\n"
            "CLS 1\r\nPSET (100.5, 100), 15\r\n");
  const Result skipped = RunConverter(dir.path, "drawing --skip REAL.BAS");
  EXPECT_EQ(skipped.status, 0);
  EXPECT_EQ(skipped.err,
            "plotterbench-convert: warning: left out REAL.BAS:3: a foreign statement: "
            "DIM a(10)\n");
  const std::string drawing = "rem,$INCLUDE: 'qb.bi'\r\nrem,$DYNAMIC\r\nps, 100 , 100 , 15 \r\n";
  EXPECT_EQ(ReadFile(dir.path / "REAL"), drawing);

  ASSERT_EQ(RunConverter(dir.path, "basic REAL MADE.BAS").status, 0);
  EXPECT_EQ(ReadFile(dir.path / "MADE.BAS"),
            WithHeader("REM .$INCLUDE: 'qb.bi'\r\nREM .$DYNAMIC\r\nPSET ( 100 , 100 ), 15 \r\n"));
  const Result again = RunConverter(dir.path, "drawing MADE.BAS -");
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out, drawing);
}

// A FIFO is read as a file is, by every command: a filter may feed it.
TEST(Converter, EveryCommandReadsAPipe) {
  ScratchDir dir;
  WriteFile(dir.path / "A.DRW", kEveryKindDrawing);
  WriteFile(dir.path / "A.BAS", WithHeader(kEveryKindStatements));
  ASSERT_EQ(mkfifo((dir.path / "IN").c_str(), 0644), 0);
  // Each row holds the command, its input and its output name. The same row is run twice, first on
  // the plain file and then through the FIFO.
  for (const auto& [command, input, out] : {std::tuple{"basic", "A.DRW", "OUT.BAS"},
                                            {"drawing", "A.BAS", "OUT"},
                                            {"png", "A.DRW", "P.PNG"}}) {
    SCOPED_TRACE(command);
    const Result direct = RunConverter(dir.path, std::string(command) + " " + input + " " + out);
    ASSERT_EQ(direct.status, 0) << direct.err;
    // The run on the plain file supplies the expected bytes. Its output is then removed, so that a
    // piped run which writes nothing cannot pass on the old file.
    const std::string expected = ReadFile(dir.path / out);
    fs::remove(dir.path / out);
    // The converter waits for the writer, which starts after it (and gives up if nobody reads).
    const std::string piped = "cd '" + dir.path.string() + "' && { '" + kConverter + "' " +
                              command + " IN " + out + " 2>err & timeout 20 sh -c 'cat " + input +
                              " >IN'; wait $!; }";
    // The shell waits for the converter by its process id, so a zero here is the converter's own
    // success and not that of the cat that fed it.
    EXPECT_EQ(std::system(piped.c_str()), 0) << ReadFile(dir.path / "err");
    EXPECT_EQ(ReadFile(dir.path / out), expected);
  }
  // A device is no drawing and no program (a device node of its own, where one can be made).
  if (mknod((dir.path / "DEV").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return;
  // Reached only where the node could be made. Elsewhere the test has already returned, with the
  // pipe checks still counting.
  for (const char* command : {"basic DEV OUT.BAS", "drawing DEV OUT", "png DEV P.PNG"}) {
    SCOPED_TRACE(command);
    const Result r = RunConverter(dir.path, command);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "plotterbench-convert: cannot read 'DEV': not a regular file or a pipe\n");
  }
}

// A program started in `dir` on a pipe made there (`fifo`), standard error into "err".
pid_t StartOnAPipe(const fs::path& dir, const fs::path& fifo,
                   const std::vector<std::string>& argv) {
  if (mkfifo(fifo.c_str(), 0644) != 0) return -1;
  std::fflush(stdout);
  const pid_t child = fork();
  if (child != 0) return child;
  const int err = chdir(dir.c_str()) == 0 ? ::open("err", O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
  if (err < 0 || dup2(err, STDERR_FILENO) < 0) _exit(3);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(3);
}

// The writing end of a pipe, once the program at its reading end has opened it; -1 when it
// never does.
int WriterOf(const fs::path& fifo) {
  int to = -1;
  Eventually([&] { return (to = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; },
             std::chrono::microseconds(500));
  return to;
}

// Blocked on a pipe that stays silent, the converter has made no output yet: killed there, it
// leaves nothing behind.
TEST(Converter, WaitingOnASilentPipeItHasMadeNoTemporary) {
  for (const std::string command : {"basic", "drawing"}) {
    SCOPED_TRACE(command);
    ScratchDir dir;
    const fs::path fifo = dir.path / "IN";
    const pid_t child = StartOnAPipe(dir.path, fifo, {kConverter, command, "IN", "OUT.BAS"});
    ASSERT_GE(child, 0);
    const int to = WriterOf(fifo);
    ASSERT_GE(to, 0) << "the converter never opened its input";
    // Until it waits for the pipe's first bytes.
    bool reading = false;
    for (int i = 0; i < 20000 && !reading; ++i) {
      reading =
          ReadFile("/proc/" + std::to_string(child) + "/wchan").find("pipe_") != std::string::npos;
      if (!reading) usleep(500);
    }
    EXPECT_TRUE(reading);
    EXPECT_EQ(Listing(dir.path), (std::set<std::string>{"IN", "err"}));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ::close(to);
    EXPECT_EQ(Listing(dir.path), (std::set<std::string>{"IN", "err"}));
  }
}

// A line of 128 MB through a pipe is refused with its number, and the converter stays small
// meanwhile: it never holds the line whole.
TEST(Converter, ALongLineIsRefusedInLittleMemory) {
  ScratchDir dir;
  ScratchDir measures;
  const fs::path fifo = dir.path / "LONG.BAS";
  const fs::path peak = measures.path / "peak";
  // A forked child's peak counts the test's own pages until it execs, so the converter's peak
  // is taken by a small program that starts it afresh.
  const pid_t child = StartOnAPipe(
      dir.path, fifo,
      {"/usr/bin/time", "-f", "%M", "-o", peak.string(), kConverter, "drawing", "LONG.BAS", "OUT"});
  ASSERT_GE(child, 0);
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  // The converter is the reader at the other end; if it never comes, the test gives up.
  const int to = WriterOf(fifo);
  ASSERT_GE(to, 0) << "the converter never opened its program";
  ASSERT_EQ(fcntl(to, F_SETFL, 0), 0);
  const std::string start = "PSET (1,2),3\nREM ";
  bool written = ::write(to, start.data(), start.size()) == static_cast<ssize_t>(start.size());
  const std::string block(1 << 20, 'x');
  for (int i = 0; i < 128 && written; ++i)
    written = ::write(to, block.data(), block.size()) == static_cast<ssize_t>(block.size());
  written = written && ::write(to, "\n", 1) == 1;
  ::close(to);
  std::signal(SIGPIPE, previous);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(written) << "the converter stopped reading before the line's end";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(ReadFile(dir.path / "err"),
            "plotterbench-convert: LONG.BAS:2: a line longer than 65536 bytes: REM " +
                std::string(76, 'x') + "...\n");
  // time's last line is the peak; a line before it says the converter's exit status.
  std::istringstream peakLines(ReadFile(peak));
  long peakKb = -1;
  for (std::string line; std::getline(peakLines, line);)
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
      peakKb = std::stol(line);
  EXPECT_GT(peakKb, 0) << "no peak measured";
  EXPECT_LT(peakKb, 64 * 1024) << "KB at the peak";
  EXPECT_EQ(Listing(dir.path), (std::set<std::string>{"LONG.BAS", "err"}));
}

// --- previews against the program's own screen ----------------------------------------------

struct PreviewCase {
  const char* name;
  int button;  // OPEN or GRAY in menu group 1
  const char* flags;
  // Without this, GoogleTest would describe a failing case by the raw bytes of the struct, which
  // are mostly pointers.
  friend void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }
};

class Preview : public ::testing::TestWithParam<PreviewCase> {};

// Loads the same drawing in the program by mouse and keyboard and in the converter by flags, then
// compares the two pictures pixel by pixel. The menu button in the case must match its flags: GRAY
// goes with --gray.
TEST_P(Preview, MatchesTheProgramsPixels) {
  const bool wholeScreen = std::string(GetParam().flags).find("--screen") != std::string::npos;
  Story s;
  s.writeFile("EVERY.DRW", kEveryKindDrawing);
  s.startWorking();
  // Each click after a move of its own, so the pointer cross is where the click is.
  s.move(550, 30).click(550, 30).move(GetParam().button, 220).click(GetParam().button, 220);
  s.type("EVERY.DRW").press(key::kEnter);
  s.move(639, 479).run();  // the pointer cross in the corner, away from the canvas
  // Shows that the clicks really loaded a drawing. A story stuck at its menu would otherwise give
  // a long list of pixel differences instead of this one plain failure.
  ASSERT_GT(s.canvasInk(), 1000);

  const Result r = RunConverter(s.dir(), std::string("png EVERY.DRW PIC.PNG ") + GetParam().flags);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  const Image image = ReadPng(s.dir() / "PIC.PNG");
  // Without --screen the picture holds only the canvas, so its pixel (0, 0) is the canvas's upper
  // left corner.
  const Rect area = wholeScreen ? Rect{0, 0, 639, 479} : kCanvas;
  // Both corners belong to a Rect, hence the + 1: 639 - 0 + 1 = 640. The size must be right before
  // the loop, because Image::at does not check its range.
  ASSERT_EQ(image.width, area.x2 - area.x1 + 1);
  ASSERT_EQ(image.height, area.y2 - area.y1 + 1);

  // The readouts follow the pointer and are no part of the load.
  const Rect readouts{535, 254, 632, 288}, cross{632, 472, 639, 479};
  int differences = 0;
  for (int y = area.y1; y <= area.y2; ++y)
    for (int x = area.x1; x <= area.x2; ++x) {
      if (wholeScreen && (readouts.contains(x, y) || cross.contains(x, y))) continue;
      // The story gives a palette index and the PNG a colour, so the index goes through the
      // palette first. The order of the two conditions matters: each difference is counted, but
      // only the first five are reported one by one.
      if (image.at(x - area.x1, y - area.y1) != platform::kPalette[s.pixel(x, y)] &&
          ++differences <= 5)
        ADD_FAILURE() << "pixel (" << x << "," << y << ") differs";
    }
  EXPECT_EQ(differences, 0);
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Converter, Preview,
                         ::testing::Values(PreviewCase{"Open", 100, ""},
                                           PreviewCase{"Gray", 230, "--gray"},
                                           PreviewCase{"OpenScreen", 100, "--screen"},
                                           PreviewCase{"GrayScreen", 230, "--screen --gray"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fill of a canvas split from edge to edge runs round the line's ends, as READY.BAS's
// PAINT does on its whole screen: both parts, in colour and in grey; the working screen's
// panels beside the canvas stay as they are.
TEST(Converter, PngShowsAFillThatWentRoundThroughTheScreenBesideTheCanvas) {
  ScratchDir dir;
  // A line in colour 12 at x = 100 cuts the canvas in two, and the fill in colour 14 with border
  // 12 starts to its left at (50, 50). The point (300, 300) lies to its right, so it is filled
  // only if the fill got round the line's ends.
  WriteFile(dir.path / "SPLIT", "l, 100 , 15 , 100 , 465 , 12 \r\np2, 50 , 50 , 14 , 12 \r\n");
  for (const char* flags : {"", "--gray", "--screen"}) {
    SCOPED_TRACE(flags);
    ASSERT_EQ(RunConverter(dir.path, std::string("png SPLIT PIC.PNG ") + flags).status, 0);
    const Image image = ReadPng(dir.path / "PIC.PNG");
    // A plain preview starts at the canvas corner, so drawing coordinates are shifted by it; a
    // whole screen needs no shift. The one value serves x and y, so the canvas must start equally
    // far from the left and the top edge.
    const int offset = std::string(flags) == "--screen" ? 0 : kCanvas.x1;
    // In grey this fill of colour 14 is expected as colour 7.
    const uint32_t fill = platform::kPalette[std::string(flags) == "--gray" ? 7 : 14];
    EXPECT_EQ(image.at(50 - offset, 50 - offset), fill);
    EXPECT_EQ(image.at(300 - offset, 300 - offset), fill);
    // The point (100, 5) lies above the line's upper end at y = 15, outside the canvas. The fill
    // has to pass there to reach the other side, yet the picture must not show it.
    if (offset == 0) EXPECT_NE(image.at(100, 5), fill) << "the screen around is the program's";
  }
}

// --- hand-written programs against what an independent BASIC draws --------------------------

// tests/data/basic-cases/NAME.BAS, and in NAME.pixels "x y colour" for every pixel that is not
// black on the whole screen after a QuickBASIC-compatible compiler ran it.
class BasicCase : public ::testing::TestWithParam<const char*> {};

std::vector<int> ExpectedScreen(const fs::path& pixels) {
  std::vector<int> screen(640 * 480, 0);
  std::istringstream lines(ReadFile(pixels));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int x = 0, y = 0, colour = 0;
    if (fields >> x >> y >> colour) screen.at(y * 640 + x) = colour;
  }
  return screen;
}

// The program read by `drawing`, its drawing shown by `png` on the canvas, and the screen
// READY.BAS draws on beside it: the compiler's pixels, each of them.
TEST_P(BasicCase, DrawsWhatBasicDraws) {
  const fs::path data = fs::path(PB_TEST_DATA) / "basic-cases";
  const std::string name = GetParam();
  Story s;
  s.writeFile("CASE.BAS", ReadFile(data / (name + ".BAS")));
  const Result read = RunConverter(s.dir(), "drawing CASE.BAS");
  ASSERT_EQ(read.status, 0) << read.err;
  ASSERT_EQ(RunConverter(s.dir(), "png CASE PIC.PNG").status, 0);
  const Image canvas = ReadPng(s.dir() / "PIC.PNG");
  ASSERT_EQ(canvas.width, kCanvas.x2 - kCanvas.x1 + 1);

  s.pc().setMode(12);
  ASSERT_TRUE(s.pc().files.open("CASE", platform::FileTable::Mode::Input, kDrawingFile));
  ReplayDrawingFile(s.pc().screen, s.st().basic.basicScreen, s.pc().files, kDrawingFile, false);
  s.pc().files.close(kDrawingFile);

  const std::vector<int> expected = ExpectedScreen(data / (name + ".pixels"));
  int differences = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const uint32_t want = platform::kPalette[expected[y * 640 + x]];
      const uint32_t got = kCanvas.contains(x, y)
                               ? canvas.at(x - kCanvas.x1, y - kCanvas.y1)
                               : platform::kPalette[s.st().basic.basicScreen.pixel(x, y)];
      if (got != want && ++differences <= 5) ADD_FAILURE() << "pixel (" << x << "," << y << ")";
    }
  EXPECT_EQ(differences, 0);
}

INSTANTIATE_TEST_SUITE_P(Converter, BasicCase,
                         ::testing::Values("CIRCLE-HALF-EVEN", "CIRCLE-NEGATIVE-HALF",
                                           "CIRCLE-STEP-CENTRE", "EXPONENTS", "LINE-HALF",
                                           "PAINT-HALF", "PSET-HALF", "SINGLE-PRECISION",
                                           "STEP-CARRIES-FRACTION", "STEP-FROM-CIRCLE",
                                           "STEP-FROM-PAINT", "SUFFIXES"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

// --- help, version and every error ----------------------------------------------------------

TEST(Converter, HelpAndVersion) {
  ScratchDir dir;
  const Result help = RunConverter(dir.path, "--help");
  EXPECT_EQ(help.status, 0);
  // The usage lines are searched for rather than the whole text compared, so the rest of the help
  // may change freely.
  EXPECT_NE(help.out.find("plotterbench-convert basic DRAWING [OUT]"), std::string::npos);
  EXPECT_NE(help.out.find("plotterbench-convert png DRAWING OUT.png [--gray] [--screen]"),
            std::string::npos);
  EXPECT_NE(help.out.find("plotterbench-convert drawing PROGRAM.BAS [OUT] [--skip]"),
            std::string::npos);
  EXPECT_EQ(help.err, "");
  const Result version = RunConverter(dir.path, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "plotterbench-convert 1.0.0\n");
  EXPECT_EQ(Listing(dir.path), std::set<std::string>{});
}

// Status 2 stands for a mistake in the command line and 1 for a file that cannot be read or
// written. The message is given without the program name and the line end, which the test adds.
struct ErrorCase {
  const char* name;
  const char* args;
  int status;
  const char* message;  // the whole line on standard error
  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class ConverterError : public ::testing::TestWithParam<ErrorCase> {};

// The directory holds a drawing, an empty program and a subdirectory, but no A.BAS. The cases that
// name A.BAS and expect status 2 therefore show that the arguments are judged before any file is
// opened.
TEST_P(ConverterError, OneLineOnStandardErrorAndNoOutputFile) {
  ScratchDir dir;
  WriteFile(dir.path / "A.DRW", kWorkedDrawing);
  // An empty program has no line to refuse, so the case with the missing directory gets as far as
  // its output.
  WriteFile(dir.path / "E.BAS", "");
  fs::create_directory(dir.path / "DIR");
  const std::set<std::string> before = Listing(dir.path);
  const Result r = RunConverter(dir.path, GetParam().args);
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_EQ(r.err, std::string("plotterbench-convert: ") + GetParam().message + "\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Listing(dir.path), before);
}

// Some cases pin down which check comes first. "drawing A.DRW ./A.DRW" names a file that is no
// BASIC program, yet the complaint is about the output; the ./ also shows that files are compared
// and not the spelling of their names.
INSTANTIATE_TEST_SUITE_P(
    Converter, ConverterError,
    ::testing::Values(
        ErrorCase{"NoCommand", "", 2, "missing command (try --help)"},
        ErrorCase{"UnknownCommand", "draw A.DRW", 2, "unknown command 'draw' (try --help)"},
        ErrorCase{"BasicWithoutDrawing", "basic", 2, "basic needs a DRAWING (try --help)"},
        ErrorCase{"BasicWithTooMuch", "basic A.DRW B.BAS C.BAS", 2,
                  "basic takes DRAWING and at most one OUT (try --help)"},
        ErrorCase{"BasicUnknownOption", "basic A.DRW --fast", 2,
                  "unknown option '--fast' (try --help)"},
        ErrorCase{"DrawingWithoutProgram", "drawing --skip", 2,
                  "drawing needs a PROGRAM (try --help)"},
        ErrorCase{"DrawingWithTooMuch", "drawing A.BAS B C", 2,
                  "drawing takes PROGRAM and at most one OUT (try --help)"},
        ErrorCase{"DrawingUnknownOption", "drawing A.BAS --keep", 2,
                  "unknown option '--keep' (try --help)"},
        ErrorCase{"DrawingOutNeeded", "drawing A.DRW", 2,
                  "drawing needs OUT for a PROGRAM not named *.BAS (try --help)"},
        ErrorCase{"MissingProgram", "drawing NONE.BAS", 1, "cannot read 'NONE.BAS': no such file"},
        ErrorCase{"ProgramIsADirectory", "drawing DIR OUT", 1, "cannot read 'DIR': is a directory"},
        ErrorCase{"DrawingOverItsProgram", "drawing A.DRW ./A.DRW", 1,
                  "cannot write './A.DRW': it is the file being read"},
        ErrorCase{"DrawingIntoAMissingDirectory", "drawing E.BAS NODIR/OUT", 1,
                  "cannot write 'NODIR/OUT': No such file or directory"},
        ErrorCase{"BasicOverItsDrawing", "basic A.DRW A.DRW", 1,
                  "cannot write 'A.DRW': it is the file being read"},
        ErrorCase{"PngOverItsDrawing", "png A.DRW A.DRW", 1,
                  "cannot write 'A.DRW': it is the file being read"},
        ErrorCase{"PngWithoutOut", "png A.DRW", 2, "png needs DRAWING and OUT.png (try --help)"},
        ErrorCase{"PngUnknownOption", "png A.DRW P.PNG --grey", 2,
                  "unknown option '--grey' (try --help)"},
        ErrorCase{"PngToStandardOutput", "png A.DRW -", 2,
                  "png cannot write to standard output (try --help)"},
        ErrorCase{"MissingDrawing", "basic NONE.DRW", 1, "cannot read 'NONE.DRW': no such file"},
        ErrorCase{"DrawingIsADirectory", "basic DIR OUT.BAS", 1,
                  "cannot read 'DIR': is a directory"},
        ErrorCase{"MissingDrawingForPng", "png NONE.DRW P.PNG", 1,
                  "cannot read 'NONE.DRW': no such file"},
        ErrorCase{"BasicOntoADirectory", "basic A.DRW DIR", 1,
                  "cannot write 'DIR': is a directory"},
        ErrorCase{"BasicIntoAMissingDirectory", "basic A.DRW NODIR/OUT.BAS", 1,
                  "cannot write 'NODIR/OUT.BAS': No such file or directory"},
        ErrorCase{"PngOntoADirectory", "png A.DRW DIR", 1, "cannot write 'DIR': is a directory"},
        ErrorCase{"PngIntoAMissingDirectory", "png A.DRW NODIR/P.PNG --screen", 1,
                  "cannot write 'NODIR/P.PNG': No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- outputs that are not plain files ----------------------------------------------------------

struct OutputCase {
  // Not only a label: the test compares it with TheDrawingUnderAnotherName to choose the input, so
  // renaming that case means changing the test too.
  const char* name;
  // Called once for each command, each time in a fresh directory that already holds A.DRW and
  // A.BAS.
  std::function<bool(const fs::path&)> make;  // makes OUT in the directory; false: skip
  const char* message;                        // the line on standard error, "" for success
  friend void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }
};

class ConverterOutput : public ::testing::TestWithParam<OutputCase> {};

// Every command, onto every kind of OUT: written through a link, a mode kept, anything but a
// regular file refused with the reason and left as it was.
TEST_P(ConverterOutput, WritesThroughOrRefusesAndLeavesItAlone) {
  for (const char* command : {"basic", "drawing", "png"}) {
    SCOPED_TRACE(command);
    ScratchDir dir;
    WriteFile(dir.path / "A.DRW", kWorkedDrawing);
    WriteFile(dir.path / "A.BAS", WithHeader(kWorkedStatements));
    // A skip leaves the whole test, so the remaining commands are not tried for this kind of
    // output either.
    if (!GetParam().make(dir.path)) GTEST_SKIP() << "cannot make this output here";
    struct stat before {};
    // lstat looks at OUT itself and does not follow it. With stat, a link replaced by a plain file
    // could go unnoticed.
    ASSERT_EQ(lstat((dir.path / "OUT").c_str(), &before), 0);
    std::string input = std::string(command) == "drawing" ? "A.BAS" : "A.DRW";
    // In this case OUT is a second name of A.DRW, so drawing has to read A.DRW as well; with A.BAS
    // it would be writing over some other file.
    if (std::string(GetParam().name) == "TheDrawingUnderAnotherName") input = "A.DRW";
    const Result r = RunConverter(dir.path, std::string(command) + " " + input + " OUT");
    struct stat after {};
    ASSERT_EQ(lstat((dir.path / "OUT").c_str(), &after), 0);
    // st_mode holds both the file type and the permission bits, so one comparison covers a link
    // that stays a link and a mode that stays 0600.
    EXPECT_EQ(after.st_mode, before.st_mode) << "the same kind of file, with its mode";
    if (*GetParam().message == '\0') {
      EXPECT_EQ(r.status, 0) << r.err;
      // Each successful case provides REAL, either as the target of OUT or as a link to it, so the
      // new content can be read under one name.
      EXPECT_NE(ReadFile(dir.path / "REAL"), "OLD");
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, std::string("plotterbench-convert: ") + GetParam().message + "\n");
      // The same inode means that the refused output was not swapped for another of the same kind.
      // On success this is not asked, only the type and mode.
      EXPECT_EQ(after.st_ino, before.st_ino);
    }
    // Checked after success and refusal alike: no name with the mark of a temporary may be left.
    for (const std::string& name : Listing(dir.path))
      EXPECT_EQ(name.find(".pbtmp-"), std::string::npos) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Converter, ConverterOutput,
    ::testing::Values(
        OutputCase{"Link",
                   [](const fs::path& d) {
                     WriteFile(d / "REAL", "OLD");
                     // The target is relative and so is looked up beside the link. The output has
                     // to land in REAL while OUT remains a link.
                     fs::create_symlink("REAL", d / "OUT");
                     return true;
                   },
                   ""},
        OutputCase{"ModeSixHundred",
                   [](const fs::path& d) {
                     WriteFile(d / "OUT", "OLD");
                     // A file newly made under the usual umask would be readable by others, so
                     // this mode survives only if the converter takes care of it.
                     fs::permissions(d / "OUT", fs::perms::owner_read | fs::perms::owner_write);
                     fs::create_symlink("OUT", d / "REAL");  // where the test looks
                     return true;
                   },
                   ""},
        OutputCase{"Fifo", [](const fs::path& d) { return mkfifo((d / "OUT").c_str(), 0644) == 0; },
                   "cannot write 'OUT': not a regular file"},
        // A device node of its own in the scratch directory, never a real one.
        OutputCase{"DeviceNode",
                   [](const fs::path& d) {
                     // Making a device node needs a privilege; where it is missing this returns
                     // false and the case is skipped.
                     return mknod((d / "OUT").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
                   },
                   "cannot write 'OUT': not a regular file"},
        OutputCase{"TheDrawingUnderAnotherName",
                   [](const fs::path& d) {
                     // A hard link shares the inode but has a path of its own, so comparing names,
                     // even resolved ones, would not reveal that it is the input.
                     fs::create_hard_link(d / "A.DRW", d / "OUT");
                     return true;
                   },
                   "cannot write 'OUT': it is the file being read"}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading /proc/self/mem from its start fails with EIO: the converter says so, writes nothing.
TEST(Converter, AnInputThatFailsToReadIsAnError) {
  ScratchDir dir;
  // The link is resolved by whoever opens it, so the converter gets its own memory, not that of
  // the test.
  fs::create_symlink("/proc/self/mem", dir.path / "X");
  for (const char* args : {"basic X OUT", "png X OUT", "basic X -"}) {
    SCOPED_TRACE(args);
    const Result r = RunConverter(dir.path, args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "plotterbench-convert: cannot read 'X': Input/output error\n");
    // With OUT or with standard output, the failed read must leave no half-made file behind.
    EXPECT_EQ(Listing(dir.path), (std::set<std::string>{"X"}));
  }
}

// A reader that goes away: the converter ends quietly, and nothing is left in the temporary
// folder or beside the drawing.
TEST(Converter, AClosedPipeEndsItQuietly) {
  ScratchDir dir, temporaries;
  std::string big;
  // The output has to be larger than a pipe can hold, so that the converter is still writing when
  // head has taken its 100 bytes and gone.
  for (int i = 0; i < 20000; ++i) big += kWorkedDrawing;
  WriteFile(dir.path / "BIG.DRW", big);
  // TMPDIR points to a directory of its own, so a temporary left there can be found by listing it.
  const std::string command = "cd '" + dir.path.string() + "' && TMPDIR='" +
                              temporaries.path.string() + "' '" + kConverter +
                              "' basic BIG.DRW - 2>err | head -c 100 >/dev/null";
  // A pipeline's status is that of its last command, here head. It says nothing about the
  // converter, which is judged by its empty error file and by the listings.
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadFile(dir.path / "err"), "");
  EXPECT_EQ(Listing(dir.path), (std::set<std::string>{"BIG.DRW", "err"}));
  EXPECT_EQ(Listing(temporaries.path), std::set<std::string>{});
}

// Ended by a signal half-way through a large output: its temporary goes with it and OUT is as
// it was.
TEST(Converter, ASignalRemovesTheTemporary) {
  ScratchDir dir;
  std::string big;
  for (int i = 0; i < 200000; ++i) big += kWorkedDrawing;
  WriteFile(dir.path / "BIG.DRW", big);
  WriteFile(dir.path / "OUT", "OLD");
  std::fflush(stdout);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir(dir.path.c_str()) != 0) _exit(3);
    execl(kConverter.c_str(), kConverter.c_str(), "basic", "BIG.DRW", "OUT", nullptr);
    _exit(3);
  }
  const bool seen = Eventually(
      [&] {
        for (const std::string& name : Listing(dir.path))
          if (name.starts_with(".OUT.")) return true;
        return false;
      },
      std::chrono::microseconds(200));
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  std::printf("ended %s\n", WIFSIGNALED(status) ? "by the signal" : "before the signal");
  const std::string out = ReadFile(dir.path / "OUT");
  EXPECT_TRUE(out == "OLD" || out.size() > big.size()) << out.size() << " bytes";
  EXPECT_EQ(Listing(dir.path), (std::set<std::string>{"BIG.DRW", "OUT"}));
}

// A full disk: a small file system of its own mounted over the folder where the tests may
// mount one, filled up; otherwise a limit on the size of files. Gives the system's reason for
// the writes it stops.
std::string FillDisk(const fs::path& dir, bool& mounted) {
  // The order matters: first a mount namespace of its own, then all mounts made private so that
  // nothing spreads to the rest of the system, then 64 KB of tmpfs over the directory. The first
  // step that fails leaves mounted false.
  mounted = unshare(CLONE_NEWNS) == 0 &&
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") == 0;
  // Going over the file size limit normally kills the process with this signal. Ignored, it lets
  // the write fail with EFBIG, which the converter can then report.
  std::signal(SIGXFSZ, SIG_IGN);  // stays ignored in the converter
  return std::strerror(mounted ? ENOSPC : EFBIG);
}

// Must run after the input files are written, since nothing of any size can be written there
// afterwards.
void UseUpTheSpace(const fs::path& dir, bool mounted) {
  if (mounted) {
    FillUp(dir);
  } else {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered, to 200 bytes a file; the hard one is put back as it was
    // read. Processes started from here inherit it.
    limit.rlim_cur = 200;  // the messages fit, no output does
    setrlimit(RLIMIT_FSIZE, &limit);
  }
}

// Every write the disk refuses is reported with the system's reason, and nothing is replaced.
TEST(Converter, AFullDiskIsNamedAsTheReason) {
  // The namespace, the ignored signal and the size limit change the whole process, so all of this
  // runs in a child and ends with it.
  RUN_IN_CHILD(false, [] {
    ScratchDir dir;
    bool mounted = false;
    // Comes before any file is written, because a new mount hides what the directory held until
    // then.
    const std::string reason = FillDisk(dir.path, mounted);
    std::string drawing;
    // The inputs are repeated so that their output is well beyond the 200 bytes that the size
    // limit would still let through.
    for (int i = 0; i < 10; ++i) drawing += kWorkedDrawing;
    WriteFile(dir.path / "A.DRW", drawing);
    std::string statements;
    for (int i = 0; i < 4; ++i) statements += kWorkedStatements;
    WriteFile(dir.path / "A.BAS", WithHeader(statements));
    WriteFile(dir.path / "OUT.BAS", "OLD");
    // A second name for the same file gives away both ways of touching it: writing in place would
    // change SECOND.BAS, and putting a new file there would lower the link count from 2 to 1.
    fs::create_hard_link(dir.path / "OUT.BAS", dir.path / "SECOND.BAS");
    UseUpTheSpace(dir.path, mounted);
    const struct {
      const char* args;
      std::string message;
    } cases[] = {
        {"basic A.DRW OUT.BAS", "cannot write 'OUT.BAS': " + reason},
        {"basic A.DRW NEW.BAS", "cannot write 'NEW.BAS': " + reason},
        {"png A.DRW NEW.PNG", "cannot write 'NEW.PNG': " + reason},
        {"drawing A.BAS NEW", "cannot write 'NEW': " + reason},
        {"basic A.DRW - >STDOUT", "cannot write to standard output: " + reason},
        {"drawing A.BAS - >STDOUT", "cannot write to standard output: " + reason},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.args);
      ScratchDir capture;  // on a disk with room
      const std::string err = (capture.path / "err").string();
      // Each case may bring a redirection of its own. The last two send standard output to a file
      // on the full disk, so there it is the write to standard output that fails.
      const std::string command =
          "cd '" + dir.path.string() + "' && '" + kConverter + "' " + c.args + " 2>'" + err + "'";
      const int status = std::system(command.c_str());
      EXPECT_NE(status, 0);
      EXPECT_EQ(ReadFile(err), "plotterbench-convert: " + c.message + "\n");
    }
    EXPECT_EQ(ReadFile(dir.path / "SECOND.BAS"), "OLD");
    EXPECT_EQ(fs::hard_link_count(dir.path / "OUT.BAS"), 2u);
    std::set<std::string> left = Listing(dir.path);
    // Both names come from the test: .filler from using up the space, which is absent under the
    // size limit, and STDOUT from the shell. Erasing a name that is not there does nothing.
    left.erase(".filler");
    left.erase("STDOUT");
    EXPECT_EQ(left, (std::set<std::string>{"A.DRW", "A.BAS", "OUT.BAS", "SECOND.BAS"}));
  });
}

// File permissions stop only an unprivileged user: the converter runs as nobody.
TEST(Converter, UnreadableInputAndReadOnlyDirectoryAsAnUnprivilegedUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the converter as nobody";
  // Tries the same change of user on a harmless command first, so that a system without setpriv or
  // without the right to use it skips the test instead of failing it.
  if (std::system("setpriv --reuid=nobody --regid=nogroup --clear-groups true") != 0)
    GTEST_SKIP() << "cannot run a child process as nobody";
  ScratchDir dir;
  // Nobody must be able to enter and write here, so that the refusals below come from the one file
  // and the one directory that are closed on purpose.
  fs::permissions(dir.path, fs::perms::all, fs::perm_options::add);
  WriteFile(dir.path / "A.DRW", kWorkedDrawing);
  WriteFile(dir.path / "SECRET.DRW", kWorkedDrawing);
  // Mode 0600 with root as owner: nobody cannot open it.
  fs::permissions(dir.path / "SECRET.DRW", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directory(dir.path / "RO");
  WriteFile(dir.path / "RO" / "OUT.BAS", "OLD");
  // Mode 0755: nobody may enter and list RO, but can make or replace no file in it.
  fs::permissions(dir.path / "RO", fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
  const std::set<std::string> before = Listing(dir.path);

  const Result unreadable = RunConverter(dir.path, "basic SECRET.DRW -", true);
  EXPECT_EQ(unreadable.status, 1);
  EXPECT_EQ(unreadable.err, "plotterbench-convert: cannot read 'SECRET.DRW': cannot be read\n");
  EXPECT_EQ(unreadable.out, "");

  for (const char* args : {"basic A.DRW RO/OUT.BAS", "png A.DRW RO/OUT.BAS"}) {
    SCOPED_TRACE(args);
    const Result r = RunConverter(dir.path, args, true);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "plotterbench-convert: cannot write 'RO/OUT.BAS': Permission denied\n");
  }
  // The old output must survive, and the listing shows that no temporary was left in either
  // directory.
  EXPECT_EQ(ReadFile(dir.path / "RO" / "OUT.BAS"), "OLD");
  EXPECT_EQ(Listing(dir.path), before);
}

}  // namespace
}  // namespace pb::test
