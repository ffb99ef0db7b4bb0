#pragma once
#include <filesystem>
#include <functional>

#include "platform/basic/error_trap.h"
#include "platform/files/files.h"
#include "support/scripted_host.h"
#include "support/story.h"

namespace pb::test {

// How a routine run on its own with a scripted user ended.
enum class Ended { Returned, StillWaiting, ProgramEnded };

// Runs one routine of the program; the script's steps are its input.
inline Ended RunRoutine(Story& story, const std::function<void(Program&)>& routine) {
  try {
    routine(story.program());
  } catch (const hosts::ScriptEnded&) {
    return Ended::StillWaiting;
  } catch (const platform::ProgramEnd&) {
    return Ended::ProgramEnded;  // the screen is left as the program left it, for looking
  }
  return Ended::Returned;
}

// The graphics screen and the open working file, as start-up leaves them, without the title.
inline void PrepareScreen(Story& story) {
  story.pc().setMode(12);
  story.pc().working.create("BWCO_SYS.BW1");
}

// A picture with something in every row and column of the dialog area, so that a restore
// that is off by one pixel shows.
inline void PaintPattern(Story& story) {
  auto& screen = story.pc().screen;
  for (int y = 15; y <= 465; ++y) screen.line(15, y, 520, y, (y / 3 + 1) % 16);
  for (int x = 15; x <= 520; x += 7) screen.line(x, 15, x, 465, (x % 13) + 1);
}

// A help program of the test's own in the current directory, found before the real one: it
// leaves HELP_RAN behind.
inline void InstallStubHelp(Story& story) {
  story.writeFile("HELPME.EXE", "#!/bin/sh\ntouch HELP_RAN\n");
  std::filesystem::permissions(story.dir() / "HELPME.EXE", std::filesystem::perms::owner_all);
}

}  // namespace pb::test
