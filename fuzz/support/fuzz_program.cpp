#include "support/fuzz_program.h"
#include "model/error_handlers.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "loops/startup.h"
#include "loops/whole_house.h"

namespace pb::fuzz {

namespace {

std::filesystem::path MakeScratchDirectory() {
  // mkdtemp replaces the six X's in place, so pattern holds the real path afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "pb-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  setenv("COMSPEC", "/nonexistent/command-interpreter", 1);
  // No settings file can be read or written there: the inputs leave nothing behind.
  setenv("XDG_CONFIG_HOME", "/dev/null/config", 1);
  return pattern;
}

void RemoveScratchDirectory();

// One directory for the whole process, made on first use and removed at its end.
const std::filesystem::path& ScratchPath() {
  static const std::filesystem::path path = MakeScratchDirectory();
  // Registered once the path exists, so it runs before the path is destroyed.
  static const bool removedAtExit = (std::atexit(RemoveScratchDirectory), true);
  (void)removedAtExit;
  return path;
}

void RemoveScratchDirectory() {
  std::error_code ec;
  // The error_code overload reports failure without throwing; an exception leaving an exit handler
  // would terminate the process.
  std::filesystem::remove_all(ScratchPath(), ec);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// A line BASIC takes as a metacommand: one that begins with a $, or a remark (' or REM) whose
// text begins with a $ after blanks, or after remark starts of its own.
bool StartsMetacommand(std::string_view line) {
  for (;;) {
    while (!line.empty() && IsBlank(line[0])) line.remove_prefix(1);
    if (line.starts_with('$')) return true;
    if (line.starts_with('\'')) {
      line.remove_prefix(1);
      continue;
    }
    std::string word(line.substr(0, 4));
    for (char& c : word) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    const bool rem = word.starts_with("REM") &&
                     (word.size() == 3 ||
                      !((word[3] >= 'A' && word[3] <= 'Z') || (word[3] >= '0' && word[3] <= '9')));
    if (!rem) return false;
    line.remove_prefix(3);
  }
}

}  // namespace

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(ScratchPath());
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::error_code ec;
    // An entry may have lost its owner permissions, and a directory without them cannot be listed
    // or emptied.
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(entry.path(), ec);
  }
}

ScratchDirectory::~ScratchDirectory() {
  std::filesystem::current_path(previous_);
}

FuzzProgram::FuzzProgram() {
  pc.setMode(12);
  SelectFlagErrorAndContinue(pc);
}

// The view borrows the input bytes, so it must not outlive data.
std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

void WriteFile(const char* name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Export(const char* drawing, const char* program) {
  FuzzProgram f;
  platform::FileTable& files = f.pc.files;
  if (!files.open(drawing, platform::FileTable::Mode::Input, kDrawingFile) ||
      !files.open(program, platform::FileTable::Mode::Output, kBasicFile))
    std::abort();
  // Failing to open either file aborts above; only a failed export counts as a broken property.
  if (!WriteBasicProgram(files, kDrawingFile, kBasicFile))
    Violated("writing to a good disk succeeds");
  files.close(kDrawingFile);
  files.close(kBasicFile);
  return ReadFile(program);
}

void CheckNoMetacommand(std::string_view program) {
  while (!program.empty()) {
    const size_t end = program.find('\n');
    if (StartsMetacommand(program.substr(0, end)))
      Violated("no line of READY.BAS is a metacommand");
    program.remove_prefix(end == std::string_view::npos ? program.size() : end + 1);
  }
}

void Violated(const char* property) {
  std::fprintf(stderr, "property violated: %s\n", property);
  __builtin_trap();
}

}  // namespace pb::fuzz
