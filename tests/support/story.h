#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "loops/whole_house.h"
#include "model/program.h"
#include "platform/input/key_codes.h"
#include "platform/pc.h"
#include "support/scripted_host.h"

namespace pb::test {

// Keys as the keyboard delivers them.
namespace key {
inline const std::string kEnter = platform::ControlKey(platform::key::kEnter);
inline const std::string kEsc = platform::ControlKey(platform::key::kEsc);
inline const std::string kBackspace = platform::ControlKey(platform::key::kBackspace);
inline const std::string kTab = platform::ControlKey(platform::key::kTab);
inline const std::string kSpace = platform::ControlKey(platform::key::kBlank);
inline const std::string kUp = platform::ExtendedKey(platform::scan::kUp);
inline const std::string kDown = platform::ExtendedKey(platform::scan::kDown);
inline const std::string kLeft = platform::ExtendedKey(platform::scan::kLeft);
inline const std::string kRight = platform::ExtendedKey(platform::scan::kRight);
inline const std::string kShiftTab = platform::ExtendedKey(platform::scan::kShiftTab);
inline const std::string kF1 = platform::ExtendedKey(platform::scan::kF1);
inline const std::string kShiftUp = platform::ExtendedKey(platform::scan::kShiftUp);
inline const std::string kShiftDown = platform::ExtendedKey(platform::scan::kShiftDown);
inline const std::string kShiftLeft = platform::ExtendedKey(platform::scan::kShiftLeft);
inline const std::string kShiftRight = platform::ExtendedKey(platform::scan::kShiftRight);
inline const std::string kDelete = platform::ExtendedKey(platform::scan::kDelete);
inline const std::string kPageUp = platform::ExtendedKey(platform::scan::kPageUp);
inline const std::string kPageDown = platform::ExtendedKey(platform::scan::kPageDown);
}  // namespace key

// A user story on the scripted host, in a fresh temporary current directory:
//   Story s; s.startWorking(); s.click(100, 100); s.click(200, 200); s.run();
//   EXPECT_EQ(s.workingFile(), "l, 100 , 100 , 200 , 200 , 15 \r\n");
class Story {
 public:
  Story();
  // A second program in the folder of another story (kept when this one ends).
  explicit Story(const std::filesystem::path& sharedDir);
  ~Story();

  // --- script ---------------------------------------------------------------------------
  Story& move(int x, int y);
  Story& click(int x, int y);
  Story& rightClick(int x, int y);
  Story& bothClick(int x, int y);  // both buttons pressed together
  // The left button pressed at one point, the pointer moved through the middle to another,
  // and released there.
  Story& drag(int x1, int y1, int x2, int y2);
  Story& press(const std::string& key);
  Story& type(std::string_view text);  // one key per character
  Story& holdShift(bool held);         // a Shift key pressed (true) or released
  Story& closeWindow();

  // --- running ----------------------------------------------------------------------------
  // Runs the whole program from launch (start-up, title, main loop) until the script ends or
  // the program ends; returns the exit status, or -1 when the script ended first.
  int runProgram(const std::string& fileToOpen = {});
  // Start-up with a key at the title, then runs the script: the usual beginning of a story.
  Story& startWorking(const std::string& fileToOpen = {});
  // Runs the main loop again (after inspecting a finished run) until the script ends.
  Story& run();
  bool ended() const { return exitStatus_ >= 0; }
  int exitStatus() const { return exitStatus_; }

  // --- looking ----------------------------------------------------------------------------
  int pixel(int x, int y) const { return pc_->screen.pixel(x, y); }
  // The characters shown on a text row of the graphics screen from a column (0 cells as blanks).
  std::string textAt(int row, int column, int length) const;
  std::string upperMessage() const { return textAt(9, 10, 49); }
  std::string lowerMessage() const { return textAt(11, 10, 49); }
  std::string file(const std::string& name) const;  // "" when missing
  bool fileExists(const std::string& name) const;
  void writeFile(const std::string& name, std::string_view bytes) const;
  std::string workingFile() const { return file("BWCO_SYS.BW1"); }
  // The last record of the list when a step can be undone (after drawing, the record the
  // last step added); an empty record when none can.
  model::Record lastStep() const {
    const CanvasHistory& h = program_->st.work.history;
    return h.canUndo() && h.count() > 0 ? h.record(h.count() - 1) : model::Record{};
  }
  size_t stepsShown() const { return program_->st.work.history.done(); }
  // Writes the screen as a PNG (for looking at a failure).
  void savePicture(const std::string& path) const;
  // Counts the canvas pixels that are not black.
  int canvasInk() const;

  Program& program() { return *program_; }
  ProgramState& st() { return program_->st; }
  platform::Pc& pc() { return *pc_; }
  hosts::ScriptedHost& host() { return host_; }
  const std::filesystem::path& dir() const { return dir_; }
  // The XDG_CONFIG_HOME of the story's program (set while the story lives).
  std::filesystem::path settingsHome() const;

 private:
  void useOwnSettings();
  std::filesystem::path dir_;
  std::filesystem::path previousDir_;
  bool ownsDir_ = true;
  hosts::ScriptedHost host_;
  std::unique_ptr<platform::Pc> pc_;
  std::unique_ptr<Program> program_;
  int exitStatus_ = -1;
};

}  // namespace pb::test
