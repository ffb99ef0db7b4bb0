// `cmake --install` of this build tree into a temporary prefix: every file where it belongs,
// and each one usable (the desktop entry valid, the man pages clean, the icon a real picture).
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "platform/display/palette.h"
#include "support/test_names.h"

#ifdef PB_HAVE_SDL

namespace pb::test {
namespace {

namespace fs = std::filesystem;

// Status stays -1 when the shell could not be started or did not exit normally, so a comparison
// with 0 covers those failures as well as a non-zero exit code.
struct CommandResult {
  int status = -1;
  std::string output;  // standard output and standard error together
};

CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  // The braces make 2>&1 apply to the whole command, even one with a redirection of its own: with
  // ">/dev/null" inside, standard output is dropped and standard error still reaches the pipe.
  FILE* pipe = popen(("{ " + command + " ; } 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  // Reads to end of file before pclose, so a command with much to say does not block on a full
  // pipe. Appending by count keeps zero bytes.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    result.output.append(buffer, n);
  // pclose waits for the shell and gives a wait status, not an exit code: an exit with 1 arrives
  // as 256 on Linux and has to be unpacked.
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Single quotes make the shell take spaces and characters such as $ or * in a path literally, as
// one argument.
std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// Asks the shell itself, so the answer holds for the PATH that RunCommand's commands will see. The
// tests use it to skip or choose checks that need an outside tool.
bool OnPath(const std::string& program) {
  return RunCommand("command -v " + program + " >/dev/null").status == 0;
}

// Returns the bytes unchanged. A file that cannot be opened gives an empty string and no error, so
// callers check first that the file exists or that the text is not empty.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// One installation per test process, into a prefix removed at the end.
class InstallTest : public testing::Test {
 protected:
  // googletest calls this before the first test of each suite, and the fixtures derived from this
  // one count as suites of their own. The install's result is kept here and judged in SetUp, so
  // that every test of the suite reports a failed installation. mkdtemp overwrites the X's of the
  // pattern in place, which is why the string is copied into prefix_ afterwards.
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "pb-install-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    prefix_ = new fs::path(pattern);
    install_ =
        new CommandResult(RunCommand(Quoted(PB_CMAKE_COMMAND) + " --install " +
                                     Quoted(PB_BINARY_DIR) + " --prefix " + Quoted(*prefix_)));
  }
  // The error_code form of remove_all does not throw for file system errors, so a folder that will
  // not go away does not fail the suite. The path must be freed after the removal that uses it.
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(*prefix_, ec);
    delete prefix_;
    delete install_;
  }
  // A fatal failure in SetUp keeps the test body from running, so bodies can take a finished
  // installation for granted. The installer's own output explains the failure.
  void SetUp() override { ASSERT_EQ(install_->status, 0) << install_->output; }

  // Takes a path without a leading slash: joining an absolute one would replace the prefix and
  // look at the real system.
  static fs::path Installed(const std::string& relative) { return *prefix_ / relative; }

  // Static because googletest makes a new fixture object for every test, while the installation is
  // shared by the whole suite.
  static fs::path* prefix_;
  static CommandResult* install_;
};

fs::path* InstallTest::prefix_ = nullptr;
CommandResult* InstallTest::install_ = nullptr;

// Follows symbolic links, and a missing file simply gives false. It looks at the owner's execute
// bit, not at whether the current user may run the file.
bool IsExecutableFile(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR);
}

TEST_F(InstallTest, PutsTheCommandsInBinAndTheHelpProgramInLibexec) {
  for (const char* name :
       {"bin/plotterbench", "bin/plotterbench-convert", "libexec/plotterbench/plotterbench-help"})
    EXPECT_TRUE(IsExecutableFile(Installed(name))) << name;
  // HELP finds its help program from bin/ by way of ../libexec; nothing of it is on the PATH.
  EXPECT_EQ(fs::canonical(Installed("bin/../libexec/plotterbench/plotterbench-help")),
            fs::canonical(Installed("libexec/plotterbench/plotterbench-help")));
  EXPECT_FALSE(fs::exists(Installed("bin/HELPME.EXE")));
  EXPECT_FALSE(fs::exists(Installed("bin/plotterbench-help")));
}

// RunCommand joins both output streams, so the exact comparison of the version also fails on a
// stray warning. The rfind with position 0 is a test for a prefix.
TEST_F(InstallTest, InstalledCommandsAnswerVersionAndHelp) {
  for (const char* name : {"plotterbench", "plotterbench-convert"}) {
    const CommandResult version =
        RunCommand(Quoted(Installed(std::string("bin/") + name)) + " --version");
    EXPECT_EQ(version.status, 0) << name;
    EXPECT_EQ(version.output, std::string(name) + " 1.0.0\n");
    const CommandResult usage =
        RunCommand(Quoted(Installed(std::string("bin/") + name)) + " --help");
    EXPECT_EQ(usage.status, 0) << name;
    EXPECT_EQ(usage.output.rfind(std::string("usage: ") + name + " ", 0), 0u) << usage.output;
  }
}

// Splits each line at its first equals sign: "Exec=plotterbench %f" gives the key Exec and the
// value "plotterbench %f". Group headers are skipped, so the keys of all groups share one map, and
// a repeated key keeps its last value.
std::map<std::string, std::string> DesktopEntryKeys(const std::string& text) {
  std::map<std::string, std::string> keys;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || line[0] == '[' || equals == std::string::npos) continue;
    keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return keys;
}

TEST_F(InstallTest, DesktopEntryStartsTheInstalledProgramWithItsIcon) {
  const fs::path entry = Installed("share/applications/plotterbench.desktop");
  const std::string text = ReadFile(entry);
  ASSERT_FALSE(text.empty()) << entry;
  EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);

  const std::map<std::string, std::string> keys = DesktopEntryKeys(text);
  const std::map<std::string, std::string> expected = {
      {"Type", "Application"},  {"Name", "Plotterbench"}, {"Exec", "plotterbench %f"},
      {"Icon", "plotterbench"}, {"Terminal", "false"},    {"Categories", "Graphics;2DGraphics;"},
  };
  for (const auto& [key, value] : expected) {
    // Fatal, because at() on the next line would throw for a missing key.
    ASSERT_TRUE(keys.count(key)) << key;
    EXPECT_EQ(keys.at(key), value) << key;
  }
  // Exec, Icon and the MIME type name things the same installation provides.
  EXPECT_TRUE(IsExecutableFile(Installed("bin/plotterbench")));
  ASSERT_TRUE(keys.count("MimeType"));
  EXPECT_EQ(keys.at("MimeType"), "application/x-plotterbench-drawing;");
  const std::string mime = ReadFile(Installed("share/mime/packages/plotterbench.xml"));
  EXPECT_NE(mime.find("<mime-type type=\"application/x-plotterbench-drawing\">"), std::string::npos)
      << mime;
  // The entry gives the icon's bare name; the size folder and the extension are added here, as an
  // icon theme lookup does.
  EXPECT_TRUE(fs::exists(Installed("share/icons/hicolor/48x48/apps/" + keys.at("Icon") + ".png")));

  // GTEST_SKIP leaves the test at once, so the checks that need no outside tool have to stand
  // before it.
  if (!OnPath("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate is not installed";
  const CommandResult validation = RunCommand("desktop-file-validate " + Quoted(entry));
  EXPECT_EQ(validation.status, 0) << validation.output;
  // Hints can come with exit status 0, so the output is checked as well as the status.
  EXPECT_EQ(validation.output, "") << "not even a hint";
}

// What software centres show: valid AppStream metadata that names both commands and the menu
// entry installed beside it.
TEST_F(InstallTest, AppStreamMetadataIsValidAndProvidesBothCommands) {
  const fs::path metainfo = Installed("share/metainfo/org.plotterbench.plotterbench.metainfo.xml");
  const std::string text = ReadFile(metainfo);
  ASSERT_FALSE(text.empty()) << metainfo;
  for (const char* command : {"plotterbench", "plotterbench-convert"}) {
    EXPECT_NE(text.find(std::string("<binary>") + command + "</binary>"), std::string::npos)
        << command;
    EXPECT_TRUE(IsExecutableFile(Installed(std::string("bin/") + command))) << command;
  }
  EXPECT_NE(text.find("<launchable type=\"desktop-id\">plotterbench.desktop</launchable>"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(Installed("share/applications/plotterbench.desktop")));

  // Last for the same reason as in the desktop entry's test: the text checks above still count
  // where the validator is absent. With --no-net the result does not depend on a network.
  if (!OnPath("appstreamcli")) GTEST_SKIP() << "appstreamcli is not installed";
  const CommandResult validation =
      RunCommand("appstreamcli validate --no-net --pedantic " + Quoted(metainfo));
  EXPECT_EQ(validation.status, 0) << validation.output;
  EXPECT_NE(validation.output.find("Validation was successful."), std::string::npos)
      << "not even a pedantic hint: " << validation.output;
}

// An RGBA PNG as 0xAARRGGBB values.
struct ArgbImage {
  // Pixels are stored row by row from the top left, side * side of them.
  int side = 0;
  std::vector<uint32_t> pixels;
  // No range check: x and y must lie in 0 to side - 1. In a picture of side 16, (15, 1) is index 1
  // * 16 + 15 = 31.
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * side + x]; }
};

// Works in libpng's two steps: the first reads the header and fills in the size, the second
// decodes into a buffer the caller has sized from it. Returns false for an unreadable or
// non-square file; the image may then be partly filled.
bool ReadSquareArgb(const fs::path& path, ArgbImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // Set after the header is read, since that step stores the file's own format here; changing it
  // asks libpng to convert whatever the file holds.
  png.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB
  if (png.width != png.height) return false;
  image.side = static_cast<int>(png.width);
  image.pixels.resize(static_cast<size_t>(image.side) * image.side);
  // A row stride of 0 means rows packed without gaps, which ArgbImage::at relies on. The format
  // keeps alpha and has no colour map, so neither a background nor a map is passed.
  return png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) != 0;
}

// Uses WithParamInterface because InstallTest already brings testing::Test; TestWithParam would
// bring in a second one.
class InstalledIconTest : public InstallTest, public testing::WithParamInterface<int> {};

TEST_P(InstalledIconTest, IsThePencilOnATransparentBackground) {
  const int size = GetParam();
  const std::string side = std::to_string(size);
  const fs::path icon =
      Installed("share/icons/hicolor/" + side + "x" + side + "/apps/plotterbench.png");
  ArgbImage image;
  ASSERT_TRUE(ReadSquareArgb(icon, image)) << icon;
  EXPECT_EQ(image.side, size);

  int clear = 0, yellowish = 0;
  for (uint32_t pixel : image.pixels) {
    // The shift binds tighter than the comparison, so this adds 1 for a pixel whose alpha is 0,
    // whatever its colour bits.
    clear += pixel >> 24 == 0;
    const int r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
    // Counts pixels at least half opaque with strong red and green and weaker blue, so that
    // blended edge shades of yellow qualify too.
    yellowish += pixel >> 24 >= 0x80 && r > 200 && g > 200 && b < 150;
  }
  const int total = size * size;
  // Mostly transparent around the pencil, whose yellow body shows at every size; the tool's
  // name (light green) is left out of the picture.
  EXPECT_GT(clear, total / 2);
  // A share of the area plus half a side, so that small icons need relatively more yellow: over 4
  // + 8 = 12 of 256 pixels at size 16, over 1024 + 128 = 1152 of 65536 at size 256.
  EXPECT_GT(yellowish, total / 64 + size / 2);
  for (uint32_t pixel : image.pixels)
    EXPECT_NE(pixel & 0xFFFFFF, platform::kPalette[10] & 0xFFFFFF) << "the tool's name";
  // Nothing of the pencil touches the edges: it is whole.
  for (int i = 0; i < size; ++i) {
    // Alpha alone matters here: the four border lines must be fully transparent, whatever colour
    // their pixels carry.
    EXPECT_EQ(image.at(i, 0) >> 24, 0u);
    EXPECT_EQ(image.at(i, size - 1) >> 24, 0u);
    EXPECT_EQ(image.at(0, i) >> 24, 0u);
    EXPECT_EQ(image.at(size - 1, i) >> 24, 0u);
  }
}

// The generator names the cases by size, such as 48x48, instead of by index. Letters and digits
// alone keep the names valid for googletest.
INSTANTIATE_TEST_SUITE_P(Sizes, InstalledIconTest, testing::Values(16, 32, 48, 64, 128, 256),
                         [](const auto& info) {
                           return std::to_string(info.param) + "x" + std::to_string(info.param);
                         });

// Compares the whole folder listing, so a missing size fails and so does any extra entry.
TEST_F(InstallTest, IconsComeInTheThemesUsualSizesOnly) {
  std::set<std::string> sizes;
  for (const auto& entry : fs::directory_iterator(Installed("share/icons/hicolor")))
    sizes.insert(entry.path().filename().string());
  EXPECT_EQ(sizes,
            (std::set<std::string>{"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"}));
}

struct ManPage {
  const char* file;
  const char* command;  // the executable it describes, named at the top of the page
  // googletest finds this by argument lookup and shows the page's file name in its messages
  // instead of the raw bytes of the struct.
  friend void PrintTo(const ManPage& c, std::ostream* os) { *os << c.file; }
};

class InstalledManPageTest : public InstallTest, public testing::WithParamInterface<ManPage> {};

TEST_P(InstalledManPageTest, RendersWithoutWarnings) {
  const fs::path page = Installed(std::string("share/man/man1/") + GetParam().file);
  ASSERT_TRUE(fs::is_regular_file(page)) << page;
  ASSERT_TRUE(OnPath("groff") || OnPath("man")) << "neither groff nor man is installed";
  if (OnPath("groff")) {
    // -z suppresses the formatted page and -ww turns on all warnings, so whatever is left in the
    // output is a complaint. Warnings need not change the exit status, hence the second check.
    const CommandResult check = RunCommand("groff -man -z -ww " + Quoted(page));
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.output, "") << "groff warns about " << page;
  }
  if (OnPath("man")) {
    // The page itself goes to /dev/null and the warnings on standard error are kept. A fixed
    // MANWIDTH makes line breaking independent of the terminal.
    const CommandResult warnings =
        RunCommand("MANWIDTH=80 man --warnings -l " + Quoted(page) + " >/dev/null");
    EXPECT_EQ(warnings.status, 0);
    EXPECT_EQ(warnings.output, "") << "man warns about " << page;
    // A second run, this time for the rendered text: the command must come first under NAME, after
    // the seven blanks of man's indent.
    const CommandResult shown = RunCommand("MANWIDTH=80 man -l " + Quoted(page));
    EXPECT_NE(shown.output.find(std::string("NAME\n       ") + GetParam().command + " "),
              std::string::npos)
        << shown.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, InstalledManPageTest,
                         testing::Values(ManPage{"plotterbench.1", "plotterbench"},
                                         ManPage{"plotterbench-convert.1", "plotterbench-convert"},
                                         ManPage{"plotterbench-help.1", "plotterbench-help"}),
                         [](const auto& info) { return TestName(info.param.file); });

// Collects each distinct option of two dashes followed by letters, digits or dashes: "[--skip]"
// gives "--skip", as the bracket ends it. A bare "--" is passed over.
std::set<std::string> LongOptions(const std::string& text) {
  std::set<std::string> options;
  for (size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
    size_t end = at + 2;
    while (end < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-'))
      ++end;
    if (end > at + 2) options.insert(text.substr(at, end - at));
    // The loop searches on from at + 2, so this makes the next search begin exactly at end, behind
    // the option just read.
    at = end - 2;
  }
  return options;
}

// The converter's man page names the same commands and options as its own usage text.
TEST_F(InstallTest, ConverterManPageMatchesItsUsage) {
  // Sets are compared, so order and repetition may differ between the two texts. Arguments are not
  // options, so the synopsis lines are looked for separately, each unbroken on one line. Unlike
  // the validators above, man is required: without it the test fails.
  const CommandResult usage = RunCommand(Quoted(Installed("bin/plotterbench-convert")) + " --help");
  ASSERT_EQ(usage.status, 0);
  const CommandResult page = RunCommand("MANWIDTH=80 man -l " +
                                        Quoted(Installed("share/man/man1/plotterbench-convert.1")));
  ASSERT_EQ(page.status, 0) << page.output;
  EXPECT_EQ(LongOptions(page.output), LongOptions(usage.output));
  for (const char* synopsis : {"plotterbench-convert basic DRAWING [OUT]",
                               "plotterbench-convert drawing PROGRAM.BAS [OUT] [--skip]",
                               "plotterbench-convert png DRAWING OUT.png [--gray] [--screen]"}) {
    EXPECT_NE(usage.output.find(synopsis), std::string::npos) << synopsis;
    EXPECT_NE(page.output.find(synopsis), std::string::npos) << synopsis;
  }
}

TEST_F(InstallTest, DocumentsAreTheSourceTreesOwn) {
  for (const char* file : {"README.md", "LICENSES/plotterbench.txt", "LICENSES/console-fonts.txt",
                           "docs/example/HOUSE", "docs/example/house.png"}) {
    const fs::path installed = Installed("share/doc/plotterbench") / file;
    // Has to come before the comparison: ReadFile gives an empty string for a missing file, and
    // two missing files would look equal.
    ASSERT_TRUE(fs::is_regular_file(installed)) << installed;
    EXPECT_EQ(ReadFile(installed), ReadFile(fs::path(PB_SOURCE_DIR) / file)) << file;
  }
}

// Every link of the installed README to a file of its own (pictures, example, licence) leads
// to a file beside it.
TEST_F(InstallTest, ReadmeLinksResolveInTheInstalledCopy) {
  const fs::path docs = Installed("share/doc/plotterbench");
  const std::string readme = ReadFile(docs / "README.md");
  int links = 0;
  // Finds the middle of each Markdown link. In "[a](b.png)" the match is at 2 and the closing
  // bracket at 9, so the target is the 5 characters from 4: "b.png".
  for (size_t at = readme.find("]("); at != std::string::npos; at = readme.find("](", at + 2)) {
    const size_t end = readme.find(')', at);
    ASSERT_NE(end, std::string::npos);
    const std::string target = readme.substr(at + 2, end - at - 2);
    // Web addresses and anchors within the page name no installed file, so they are neither
    // checked nor counted.
    if (target.find("://") != std::string::npos || target.starts_with('#')) continue;
    ++links;
    EXPECT_TRUE(fs::is_regular_file(docs / target)) << target;
  }
  // Without this, an empty README or one with no local links would pass with nothing checked.
  EXPECT_GT(links, 0);
}

}  // namespace
}  // namespace pb::test

#endif  // PB_HAVE_SDL
