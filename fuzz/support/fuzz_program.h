#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "export/basic_export.h"
#include "loops/whole_house.h"
#include "model/program.h"
#include "platform/pc.h"
#include "support/scripted_host.h"

namespace pb::fuzz {

// For the length of one input the current directory is an empty temporary one, so every file
// the program writes lands there and no input sees the files of the one before. libFuzzer's
// own files (corpus, artifacts) are written between inputs, in the directory it started in.
// The help program's interpreter is pointed at nothing, so HELP fails instead of starting a
// shell.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

// A fresh program on the scripted host for each input, in mode 12, with the error handler of a
// running program in force (a failing service returns its failure and the next statement runs).
struct FuzzProgram {
  FuzzProgram();
  hosts::ScriptedHost host;
  platform::Pc pc{host};
  Program p{pc};
};

std::string_view AsText(const uint8_t* data, size_t size);
void WriteFile(const char* name, std::string_view bytes);
std::string ReadFile(const char* name);

// The BASIC program the export writes for a drawing file, under the name given, on a fresh
// program; a failed write is a broken property.
std::string Export(const char* drawing, const char* program);

// A BASIC program none of whose lines BASIC takes as a metacommand ($INCLUDE, $DYNAMIC, ...,
// alone or in a remark); a violation otherwise.
void CheckNoMetacommand(std::string_view program);

// Stops the run as a crash: the property named did not hold for this input.
[[noreturn]] void Violated(const char* property);

}  // namespace pb::fuzz
