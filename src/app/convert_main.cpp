// plotterbench-convert: batch conversion and previews of drawing files, with the program's own
// reader, export and replay code.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/program.h"
#include "core/startup.h"
#include "drawing/load_drawing.h"
#include "export/basic_export.h"
#include "hosts/scripted_host.h"
#include "platform/pc.h"
#include "platform/png_writer.h"
#include "platform/replace_file.h"
#include "screen/layout.h"
#include "screen/panels.h"

namespace {

using namespace pb;
using platform::CreateFileBeside;
using platform::FileTable;
using platform::RemoveQuietly;
using platform::ReplaceWith;

constexpr std::string_view kName = "plotterbench-convert";
constexpr std::string_view kVersion = "1.0.0";
constexpr int kFailed = 1, kUsageError = 2;

constexpr std::string_view kUsage =
    "usage: plotterbench-convert basic DRAWING [OUT]\n"
    "       plotterbench-convert png DRAWING OUT.png [--gray] [--screen]\n"
    "       plotterbench-convert --help | --version\n"
    "\n"
    "basic   writes the BASIC program MAKE writes (OUT defaults to READY.BAS in the\n"
    "        current directory; - writes to standard output)\n"
    "png     replays the drawing as OPEN does and writes the canvas (506x451) as a PNG\n"
    "        --gray    replay as GRAY does\n"
    "        --screen  write the whole 640x480 working screen\n";

// A failure to report: one line on standard error and the exit status.
struct Failure {
  int status;
  std::string message;
};

Failure UsageError(const std::string& message) {
  return {kUsageError, message + " (try --help)"};
}

std::string Quoted(const std::string& name) {
  return "'" + name + "'";
}

// The program's PC with nothing attached: no window, no user, an empty script.
struct Machine {
  hosts::ScriptedHost host;
  platform::Pc pc{host};
  Program p{pc};
  // Failures go to the same handler as in the program once a dialog has opened a file.
  Machine() { SelectFlagErrorAndContinue(p); }
};

void OpenDrawing(Machine& m, const std::string& name) {
  if (m.pc.files.open(name, FileTable::Mode::Input, kDrawingFile)) return;
  std::error_code ec;
  std::string reason = "cannot be read";
  if (!std::filesystem::exists(name, ec))
    reason = "no such file";
  else if (std::filesystem::is_directory(name, ec))
    reason = "is a directory";
  throw Failure{kFailed, "cannot read " + Quoted(name) + ": " + reason};
}

Failure CannotWrite(const std::string& name, int reason) {
  std::error_code ec;
  std::string why = reason ? std::strerror(reason) : "write failed";
  if (std::filesystem::is_directory(name, ec)) why = "is a directory";
  return {kFailed, "cannot write " + Quoted(name) + ": " + why};
}

// Moves a finished temporary file into place (or onto standard output for "-").
void Publish(const std::string& temporary, const std::string& out, bool toStdout) {
  if (toStdout) {
    std::ifstream in(temporary, std::ios::binary);
    std::cout << in.rdbuf();
    std::cout.flush();
    RemoveQuietly(temporary);
    if (!std::cout) throw Failure{kFailed, "cannot write to standard output"};
    return;
  }
  if (!ReplaceWith(temporary, out)) throw CannotWrite(out, errno);
}

std::string TemporaryFor(const std::string& out, bool toStdout) {
  const std::string beside =
      toStdout ? (std::filesystem::temp_directory_path() / "plotterbench-convert.bas").string()
               : out;
  std::string temporary = CreateFileBeside(beside);
  if (temporary.empty()) throw CannotWrite(toStdout ? beside : out, errno);
  return temporary;
}

void ConvertToBasic(const std::string& drawing, const std::string& out) {
  const bool toStdout = out == "-";
  Machine m;
  OpenDrawing(m, drawing);
  const std::string temporary = TemporaryFor(out, toStdout);
  const bool written =
      m.pc.files.open(temporary, FileTable::Mode::Output, kBasicFile) && WriteBasicProgram(m.p);
  m.pc.files.closeAll();
  if (!written) {
    RemoveQuietly(temporary);
    throw CannotWrite(toStdout ? "-" : out, 0);
  }
  Publish(temporary, out, toStdout);
}

struct PngOptions {
  bool gray = false;
  bool wholeScreen = false;
};

void ConvertToPng(const std::string& drawing, const std::string& out, PngOptions options) {
  Machine m;
  OpenDrawing(m, drawing);
  m.pc.setMode(12);
  if (options.wholeScreen) {
    m.host.key("\r");  // the key the title screen waits for
    BuildScreen(m.p);
  }
  m.p.screen().fillBox(kCanvas.x1, kCanvas.y1, kCanvas.x2, kCanvas.y2, 0);
  m.p.st.grayLoad = options.gray;
  ReplayDrawingFile(m.p);
  m.p.st.grayLoad = false;
  m.pc.files.closeAll();

  const std::string temporary = TemporaryFor(out, false);
  const platform::Picture picture = m.p.screen().picture();
  const bool written =
      options.wholeScreen
          ? platform::WritePng(temporary, picture)
          : platform::WritePng(temporary, picture, kCanvas.x1, kCanvas.y1,
                               kCanvas.x2 - kCanvas.x1 + 1, kCanvas.y2 - kCanvas.y1 + 1);
  if (!written) {
    RemoveQuietly(temporary);
    throw CannotWrite(out, 0);
  }
  Publish(temporary, out, false);
}

void RunBasic(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a.size() > 1 && a[0] == '-') throw UsageError("unknown option " + Quoted(a));
  if (args.empty()) throw UsageError("basic needs a DRAWING");
  if (args.size() > 2) throw UsageError("basic takes DRAWING and at most one OUT");
  ConvertToBasic(args[0], args.size() == 2 ? args[1] : kBasicFileName);
}

void RunPng(const std::vector<std::string>& args) {
  PngOptions options;
  std::vector<std::string> names;
  for (const std::string& a : args) {
    if (a == "--gray")
      options.gray = true;
    else if (a == "--screen")
      options.wholeScreen = true;
    else if (a.size() > 1 && a[0] == '-')
      throw UsageError("unknown option " + Quoted(a));
    else
      names.push_back(a);
  }
  if (names.size() != 2) throw UsageError("png needs DRAWING and OUT.png");
  if (names[1] == "-") throw UsageError("png cannot write to standard output");
  ConvertToPng(names[0], names[1], options);
}

int Run(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
  if (args.empty()) throw UsageError("missing command");
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "--version") {
    std::cout << kName << " " << kVersion << "\n";
    return 0;
  }
  if (command == "basic")
    RunBasic(rest);
  else if (command == "png")
    RunPng(rest);
  else
    throw UsageError("unknown command " + Quoted(command));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const Failure& failure) {
    std::cerr << kName << ": " << failure.message << "\n";
    return failure.status;
  } catch (const hosts::ScriptEnded&) {
    std::cerr << kName << ": the replay waited for input\n";
  } catch (const platform::ProgramEnd&) {
    std::cerr << kName << ": the replay ended the program\n";
  } catch (const std::exception& e) {
    std::cerr << kName << ": " << e.what() << "\n";
  }
  return kFailed;
}
