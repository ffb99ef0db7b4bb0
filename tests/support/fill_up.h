#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

namespace pb::test {

// Writes a file ".filler" into a folder of a small file system until the disk is full.
inline void FillUp(const std::filesystem::path& dir) {
  const std::string block(4096, 'x');
  std::FILE* filler = std::fopen((dir / ".filler").c_str(), "wb");
  while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
         std::fflush(filler) == 0) {
  }
  if (filler) std::fclose(filler);
}

}  // namespace pb::test
