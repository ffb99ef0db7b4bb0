// plotterbench-convert: batch conversion and previews of drawing files, and BASIC programs read
// back into drawings, with the program's own reader, export and replay code.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/load_drawing.h"
#include "export/basic_export.h"
#include "export/basic_reader.h"
#include "hosts/headless_host.h"
#include "loops/startup.h"
#include "loops/whole_house.h"
#include "model/error_handlers.h"
#include "model/layout.h"
#include "model/program.h"
#include "platform/disk/replace_file.h"
#include "platform/display/png_writer.h"
#include "platform/files/file_system.h"
#include "platform/pc.h"
#include "screen/panels.h"

namespace {

using namespace pb;
using model::NotARecord;
using platform::FileReplacement;
using platform::FileTable;

constexpr std::string_view kName = "plotterbench-convert";
constexpr std::string_view kVersion = PB_VERSION;  // the project's, from the build
constexpr int kFailed = 1, kUsageError = 2;

constexpr std::string_view kUsage =
    "usage: plotterbench-convert basic DRAWING [OUT]\n"
    "       plotterbench-convert drawing PROGRAM.BAS [OUT] [--skip]\n"
    "       plotterbench-convert png DRAWING OUT.png [--gray] [--screen]\n"
    "       plotterbench-convert --help | --version\n"
    "\n"
    "basic   writes the BASIC program MAKE writes (OUT defaults to READY.BAS in the\n"
    "        current directory; - writes to standard output)\n"
    "drawing reads a program of the statements MAKE writes, edited or written by hand in\n"
    "        BASIC's plain forms, and writes the drawing file it stands for (OUT defaults to\n"
    "        PROGRAM without .BAS; - writes to standard output); a line no record holds\n"
    "        stops it\n"
    "        --skip    leave such lines out, with a warning for each\n"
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

// The program's files on their own: a failure is that operation's result and the work goes
// on, as in the program once a dialog has opened a file.
struct Files {
  FileTable table;
};

Failure CannotRead(const std::string& name) {
  std::error_code ec;
  std::string reason = "cannot be read";
  if (!std::filesystem::exists(name, ec))
    reason = "no such file";
  else if (std::filesystem::is_directory(name, ec))
    reason = "is a directory";
  return {kFailed, "cannot read " + Quoted(name) + ": " + reason};
}

// Every command reads its input as file 1: a regular file or a pipe (a FIFO is waited on
// until something writes to it, as any filter does); a directory or a device is refused.
void OpenInput(FileTable& files, const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw CannotRead(name);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode))) {
    ::close(fd);
    if (S_ISDIR(info.st_mode)) throw CannotRead(name);
    throw Failure{kFailed, "cannot read " + Quoted(name) + ": not a regular file or a pipe"};
  }
  if (!files.adoptForInput(fd, kDrawingFile, name)) throw CannotRead(name);
  // The first bytes are read before any output is made: a pipe that stays silent, and a
  // converter killed while it waits, leave nothing behind.
  files.atEnd(kDrawingFile);
}

// "DRAWING:12: a colour outside 0..15": the line of the drawing that is no record.
Failure NotADrawing(const std::string& name, const NotARecord& refused) {
  return {kFailed, name + ":" + std::to_string(refused.line) +
                       ": no record: " + std::string(refused.reason)};
}

// The system's reason is always given when there is one ("No space left on device").
Failure CannotWrite(const std::string& name, int reason) {
  std::string why = reason ? std::strerror(reason) : "write failed";
  if (reason == EISDIR) why = "is a directory";
  return {kFailed, "cannot write " + Quoted(name) + ": " + why};
}

Failure ReadFailed(const std::string& name) {
  return {kFailed, "cannot read " + Quoted(name) + ": " + std::strerror(EIO)};
}

constexpr std::string_view kCannotWriteStdout = "cannot write to standard output";

// Where a command's output goes: standard output, written directly, or a file replaced whole
// once the output is complete (see FileReplacement). The output name's trouble is found out
// before any work is done.
class Output {
 public:
  explicit Output(const std::string& name) : name_(name) {
    if (toStdout()) return;
    replacement_.emplace(name);
    switch (replacement_->start()) {
      case FileReplacement::Start::Ready:
        return;
      case FileReplacement::Start::NotRegular:
        if (replacement_->reason() == EISDIR) throw CannotWrite(name, EISDIR);
        throw Failure{kFailed, "cannot write " + Quoted(name) + ": not a regular file"};
      case FileReplacement::Start::NotWritable:
      case FileReplacement::Start::CannotCreate:
        throw CannotWrite(name, replacement_->reason());
    }
  }
  bool toStdout() const { return name_ == "-"; }
  // The file to write the output into (not for standard output).
  const std::string& file() const { return replacement_->temporary(); }
  // Opens the output as file 3 of the machine.
  platform::Outcome openAsBasicFile(FileTable& files) const {
    if (toStdout()) return files.adoptForOutput(::dup(STDOUT_FILENO), kBasicFile);
    return files.open(file(), FileTable::Mode::Output, kBasicFile);
  }
  // A write of the output failed, for the system's `reason` (errno; 0 when it gave none).
  Failure writeFailed(int reason) const {
    if (!toStdout()) return CannotWrite(name_, reason);
    std::string message(kCannotWriteStdout);
    if (reason) message += std::string(": ") + std::strerror(reason);
    return {kFailed, message};
  }
  // Puts the finished output in place.
  void publish() {
    if (toStdout()) return;
    switch (replacement_->commit()) {
      case FileReplacement::Result::Done:
        return;
      case FileReplacement::Result::Failed:
        throw CannotWrite(name_, replacement_->reason());
      case FileReplacement::Result::FailedInPlace:
        throw Failure{kFailed, "cannot write " + Quoted(name_) + ": " +
                                   std::strerror(replacement_->reason()) +
                                   " (written in place: its old bytes are kept in " +
                                   Quoted(replacement_->keptCopy()) +
                                   " and go back at the next run into its folder)"};
    }
  }

 private:
  std::string name_;
  std::optional<FileReplacement> replacement_;
};

// Writing over the file being read would lose it when the output is made of other things.
void RefuseToOverwrite(const std::string& input, const std::string& out) {
  if (out != "-" && platform::SameFile(input, out))
    throw Failure{kFailed, "cannot write " + Quoted(out) + ": it is the file being read"};
}

void ConvertToBasic(const std::string& drawing, const std::string& out) {
  Files f;
  OpenInput(f.table, drawing);
  RefuseToOverwrite(drawing, out);
  Output output(out);
  NotARecord refused;
  platform::Outcome written = output.openAsBasicFile(f.table);
  if (written) written = WriteBasicProgram(f.table, kDrawingFile, kBasicFile, &refused);
  const bool unreadable = f.table.readFailed(kDrawingFile);
  f.table.closeAll();
  if (unreadable) throw ReadFailed(drawing);
  if (refused.found()) throw NotADrawing(drawing, refused);
  if (!written) throw output.writeFailed(written.error().system);
  output.publish();
}

// "READY.BAS:12: a colour outside 0..15: LINE ...", bytes below 32 and from 127 up shown as
// "?" so that a damaged file cannot steer the terminal, and a line beyond any statement's
// length cut short.
std::string Describe(const std::string& program, const RefusedLine& line) {
  constexpr size_t kLongestShown = 80;
  std::string statement = line.statement.substr(0, kLongestShown);
  if (line.statement.size() > kLongestShown) statement += "...";
  for (char& c : statement)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
  return program + ":" + std::to_string(line.number) + ": " + std::string(line.reason) + ": " +
         statement;
}

// The program is read a buffer at a time and its records written as they come, so memory
// stays small whatever its size; a refused line stops it before anything is put in place.
void ConvertToDrawing(const std::string& program, const std::string& out, bool skip) {
  Files f;
  OpenInput(f.table, program);
  RefuseToOverwrite(program, out);
  Output output(out);
  if (platform::Outcome opened = output.openAsBasicFile(f.table); !opened)
    throw output.writeFailed(opened.error().system);
  BasicProgramReader reader;
  const auto handOver = [&] {
    for (const RefusedLine& line : reader.takeRefused()) {
      if (!skip) throw Failure{kFailed, Describe(program, line)};
      std::cerr << kName << ": warning: left out " << Describe(program, line) << "\n";
    }
    if (platform::Outcome written = f.table.writeText(kBasicFile, reader.takeRecords()); !written)
      throw output.writeFailed(written.error().system);
  };
  while (!reader.ended() && !f.table.atEnd(kDrawingFile)) {
    const std::string_view bytes = f.table.buffered(kDrawingFile);
    reader.read(bytes);
    f.table.take(kDrawingFile, bytes.size());
    handOver();
  }
  if (f.table.readFailed(kDrawingFile)) throw ReadFailed(program);
  reader.finish();
  handOver();
  const platform::Outcome written = f.table.flush(kBasicFile);
  f.table.closeAll();
  if (!written) throw output.writeFailed(written.error().system);
  output.publish();
}

struct PngOptions {
  bool gray = false;
  bool wholeScreen = false;
};

// The screen a picture is drawn on, of a PC with no window; the whole screen is the working
// screen as the program's own code builds it.
struct PictureScreen {
  hosts::HeadlessHost host;
  platform::Pc pc{host};
  Program p{pc};
  explicit PictureScreen(bool wholeScreen) {
    pc.screen.setMode(12);
    if (wholeScreen)
      BuildWorkingScreen(pc.screen, p.st.build, p.st.tool, p.st.work, p.st.basic, p.st.dialog);
  }
};

void ConvertToPng(const std::string& drawing, const std::string& out, PngOptions options) {
  Files f;
  OpenInput(f.table, drawing);
  RefuseToOverwrite(drawing, out);
  PictureScreen screen(options.wholeScreen);
  platform::Screen& s = screen.pc.screen;
  s.fillBox(kCanvas.x1, kCanvas.y1, kCanvas.x2, kCanvas.y2, 0);
  const NotARecord refused =
      ReplayDrawingFile(s, screen.p.st.basic.basicScreen, f.table, kDrawingFile, options.gray);
  const bool unreadable = f.table.readFailed(kDrawingFile);
  f.table.closeAll();
  if (unreadable) throw ReadFailed(drawing);
  if (refused.found()) throw NotADrawing(drawing, refused);

  Output output(out);
  const platform::Picture picture = s.picture();
  const bool written =
      options.wholeScreen
          ? platform::WritePng(output.file(), picture)
          : platform::WritePng(output.file(), picture, kCanvas.x1, kCanvas.y1,
                               kCanvas.x2 - kCanvas.x1 + 1, kCanvas.y2 - kCanvas.y1 + 1);
  if (!written) throw output.writeFailed(errno);
  output.publish();
}

void RunBasic(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a.size() > 1 && a[0] == '-') throw UsageError("unknown option " + Quoted(a));
  if (args.empty()) throw UsageError("basic needs a DRAWING");
  if (args.size() > 2) throw UsageError("basic takes DRAWING and at most one OUT");
  ConvertToBasic(args[0], args.size() == 2 ? args[1] : kBasicFileName);
}

// The program's name without its .BAS, in any case; "" when it has none.
std::string DrawingNameFor(const std::string& program) {
  const std::string name = std::filesystem::path(program).filename().string();
  if (name.size() <= 4) return {};
  std::string extension = name.substr(name.size() - 4);
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension == ".BAS" ? program.substr(0, program.size() - 4) : std::string{};
}

void RunDrawing(const std::vector<std::string>& args) {
  bool skip = false;
  std::vector<std::string> names;
  for (const std::string& a : args) {
    if (a == "--skip")
      skip = true;
    else if (a.size() > 1 && a[0] == '-')
      throw UsageError("unknown option " + Quoted(a));
    else
      names.push_back(a);
  }
  if (names.empty()) throw UsageError("drawing needs a PROGRAM");
  if (names.size() > 2) throw UsageError("drawing takes PROGRAM and at most one OUT");
  std::string out = names.size() == 2 ? names[1] : DrawingNameFor(names[0]);
  if (out.empty()) throw UsageError("drawing needs OUT for a PROGRAM not named *.BAS");
  ConvertToDrawing(names[0], out, skip);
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
  else if (command == "drawing")
    RunDrawing(rest);
  else if (command == "png")
    RunPng(rest);
  else
    throw UsageError("unknown command " + Quoted(command));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Killed half-way, it leaves no temporary behind; a closed pipe ends it quietly.
  platform::RemoveTemporariesOnSignals();
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const Failure& failure) {
    std::cerr << kName << ": " << failure.message << "\n";
    return failure.status;
  } catch (const platform::ProgramEnd&) {
    std::cerr << kName << ": the replay ended the program\n";
  } catch (const std::exception& e) {
    std::cerr << kName << ": " << e.what() << "\n";
  }
  return kFailed;
}
