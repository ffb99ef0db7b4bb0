/*
 * Drives the program in-process from a scripted host, inside a folder that is the current
 * directory while the story lives. The input methods pass events to the host and return the story,
 * so that calls can be chained. Start-up and the main loop then run on those events until one of
 * two exceptions unwinds them: the script has ended, or the program has. Only the second sets the
 * exit status, and the status decides whether the story can be run further. The remaining methods
 * look at the emulated screen and at the files in the folder.
 */
#include "support/story.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "loops/main_loop.h"
#include "loops/startup.h"
#include "loops/whole_house.h"
#include "model/layout.h"
#include "platform/display/png_writer.h"

namespace pb::test {

Story::Story() {
  previousDir_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "pb-story-XXXXXX").string();
  // mkdtemp replaces the Xs in place, so afterwards the pattern holds the real folder name.
  if (!mkdtemp(pattern.data())) std::abort();
  dir_ = pattern;
  std::filesystem::current_path(dir_);
  useOwnSettings();
  pc_ = std::make_unique<platform::Pc>(host_);
  // The help program built beside the tests would open a window: stories use their own in
  // the current directory (InstallStubHelp), or none.
  pc_->helpPrograms.clear();
  program_ = std::make_unique<Program>(*pc_);
}

Story::Story(const std::filesystem::path& sharedDir) : dir_(sharedDir), ownsDir_(false) {
  previousDir_ = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  useOwnSettings();
  pc_ = std::make_unique<platform::Pc>(host_);
  program_ = std::make_unique<Program>(*pc_);
}

// The program goes before the Pc it was built on. The old current directory is restored before the
// folder is removed, and the error codes keep a failed cleanup from throwing out of the
// destructor.
Story::~Story() {
  program_.reset();
  pc_.reset();
  std::error_code ec;
  std::filesystem::current_path(previousDir_, ec);
  if (!ownsDir_) return;
  // Without the owner's rights, a folder a test had made read-only could not be emptied.
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(dir_, ec);
  std::filesystem::remove_all(settingsHome(), ec);
}

// Beside the folder, never in the user's own configuration: stories of one folder share it.
std::filesystem::path Story::settingsHome() const {
  return dir_.string() + "-config";
}

void Story::useOwnSettings() {
  setenv("XDG_CONFIG_HOME", settingsHome().c_str(), 1);
}

Story& Story::move(int x, int y) {
  host_.movePointer(x, y);
  return *this;
}
Story& Story::click(int x, int y) {
  host_.click(x, y, 1);
  return *this;
}
// The midpoint is in whole pixels: a drag from 10, 10 to 21, 20 passes through 15, 15.
Story& Story::drag(int x1, int y1, int x2, int y2) {
  host_.pressButton(x1, y1);
  host_.movePointer((x1 + x2) / 2, (y1 + y2) / 2);
  host_.movePointer(x2, y2);
  host_.releaseButton();
  return *this;
}
Story& Story::rightClick(int x, int y) {
  host_.click(x, y, 2);
  return *this;
}
Story& Story::bothClick(int x, int y) {
  using E = platform::HostEvent;
  // Both presses share one step with the move, and the releases follow in a step of their own.
  host_.step({E{E::Kind::PointerMoved, x, y, 0, {}}, E{E::Kind::ButtonDown, 0, 0, 1, {}},
              E{E::Kind::ButtonDown, 0, 0, 2, {}}});
  host_.step({E{E::Kind::ButtonUp, 0, 0, 1, {}}, E{E::Kind::ButtonUp, 0, 0, 2, {}}});
  return *this;
}
Story& Story::press(const std::string& key) {
  host_.key(key);
  return *this;
}
Story& Story::type(std::string_view text) {
  for (char c : text) host_.key(std::string(1, c));
  return *this;
}
Story& Story::holdShift(bool held) {
  using E = platform::HostEvent;
  host_.step({E{E::Kind::Shift, held ? 1 : 0, 0, 0, {}}});
  return *this;
}
Story& Story::closeWindow() {
  host_.requestClose();
  return *this;
}

int Story::runProgram(const std::string& fileToOpen) {
  try {
    StartUp(*program_, fileToOpen);
  } catch (const hosts::ScriptEnded&) {
    // The stored status stays untouched here, so run() can carry on with more script.
    return -1;
  } catch (const platform::ProgramEnd& end) {
    pc_->shutdown();
    exitStatus_ = end.status;
  }
  return exitStatus_;
}

Story& Story::startWorking(const std::string& fileToOpen) {
  host_.key(key::kEnter);  // any key at the title screen
  runProgram(fileToOpen);
  return *this;
}

Story& Story::run() {
  // A program that has ended is not entered again, as its Pc is already shut down.
  if (ended()) return *this;
  try {
    MainLoop(*program_);
  } catch (const hosts::ScriptEnded&) {
  } catch (const platform::ProgramEnd& end) {
    pc_->shutdown();
    exitStatus_ = end.status;
  }
  return *this;
}

std::string Story::textAt(int row, int column, int length) const {
  std::string text;
  for (int c = column; c < column + length; ++c) {
    int code = pc_->screen.screenChar(row, c);
    text += code == 0 ? ' ' : static_cast<char>(code);
  }
  return text;
}

// Read as binary so that line ends compare byte for byte; an empty file gives the same result as a
// missing one.
std::string Story::file(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  if (!in) return {};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool Story::fileExists(const std::string& name) const {
  return std::filesystem::exists(dir_ / name);
}

// Replaces whatever the file held before.
void Story::writeFile(const std::string& name, std::string_view bytes) const {
  std::ofstream out(dir_ / name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Story::savePicture(const std::string& path) const {
  platform::WritePng(path, pc_->screen.picture());
}

int Story::canvasInk() const {
  int ink = 0;
  // Both corners belong to the canvas, hence the inclusive bounds.
  for (int y = kCanvas.y1; y <= kCanvas.y2; ++y)
    for (int x = kCanvas.x1; x <= kCanvas.x2; ++x) ink += pixel(x, y) != 0;
  return ink;
}

}  // namespace pb::test
