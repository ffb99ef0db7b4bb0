#pragma once
// Shared pieces of the benchmarks: a host that never waits, generated drawings and a program
// set up on the working screen in a scratch directory.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/program.h"
#include "platform/host.h"
#include "platform/pc.h"

namespace pb::bench {

// A host with no user: every poll and every wait returns at once with nothing.
class NullHost : public platform::Host {
 public:
  bool openDisplay() override { return true; }
  void closeDisplay() override {}
  bool hasPointingDevice() override { return true; }
  void present(const platform::Picture&) override {}
  void pollEvents(std::vector<platform::HostEvent>&) override {}
  void waitEvents(std::vector<platform::HostEvent>&, int) override {}
  void warpPointer(int, int) override {}
  void writeTerminal(std::string_view) override {}
};

// A scratch current directory for the length of a benchmark.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "pb-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    std::filesystem::current_path(dir_);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path previous_, dir_;
};

enum class DrawingMix { Mixed, LinesOnly };

// A drawing of `records` records as the tools write them, with points on the canvas.
// Mixed: lines of every kind, circles, fills, points and comments in the proportions of a
// real drawing (mostly lines, a few fills).
inline std::string GenerateDrawing(int records, DrawingMix mix, unsigned seed = 7) {
  std::mt19937 rng(seed);
  auto x = [&] { return std::to_string(15 + rng() % 506); };
  auto y = [&] { return std::to_string(15 + rng() % 451); };
  auto colour = [&] { return std::to_string(rng() % 16); };
  auto n = [](const std::string& v) { return " " + v + " "; };
  std::string out;
  out.reserve(static_cast<size_t>(records) * 32);
  for (int i = 0; i < records; ++i) {
    int pick = mix == DrawingMix::LinesOnly ? 0 : static_cast<int>(rng() % 100);
    std::string line;
    if (pick < 40) {
      line = "l," + n(x()) + "," + n(y()) + "," + n(x()) + "," + n(y()) + "," + n(colour());
    } else if (pick < 50) {
      line = "lH," + n(x()) + "," + n(y()) + "," + n(x()) + "," + n(y()) + "," + n(colour());
    } else if (pick < 60) {
      line = "lb," + n(x()) + "," + n(y()) + "," + n(x()) + "," + n(y()) + "," + n(colour());
    } else if (pick < 65) {
      line = "lbf," + n(x()) + "," + n(y()) + "," + n(x()) + "," + n(y()) + "," + n(colour());
    } else if (pick < 70) {
      line = "lD," + n(x()) + "," + n(y()) + "," + n(x()) + "," + n(y()) + "," + n(x()) + "," +
             n(y()) + "," + n(colour());
    } else if (pick < 82) {
      line =
          "c," + n(x()) + "," + n(y()) + "," + n(std::to_string(rng() % 120)) + "," + n(colour());
    } else if (pick < 85 && i + 1 < records) {
      // As users paint: the inside of a shape, bounded by the shape's colour.
      int left = 15 + static_cast<int>(rng() % 400), top = 15 + static_cast<int>(rng() % 350);
      int right = left + 10 + static_cast<int>(rng() % 90),
          bottom = top + 10 + static_cast<int>(rng() % 90);
      std::string border = colour();
      out += "lb," + n(std::to_string(left)) + "," + n(std::to_string(top)) + "," +
             n(std::to_string(right)) + "," + n(std::to_string(bottom)) + "," + n(border) + "\r\n";
      line = "p2," + n(std::to_string((left + right) / 2)) + "," +
             n(std::to_string((top + bottom) / 2)) + "," + n(colour()) + "," + n(border);
      ++i;
    } else if (pick < 95) {
      line = "ps," + n(x()) + "," + n(y()) + "," + n(colour());
    } else {
      line = "rem,A COMMENT, WITH A COMMA" + std::string(21, ' ');
    }
    out += line;
    out += "\r\n";
  }
  return out;
}

inline bool WriteFileBytes(const std::string& name, const std::string& bytes) {
  FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written;
}

// The program on a never-waiting host, in graphics mode with the working file open.
struct BenchProgram {
  NullHost host;
  platform::Pc pc{host};
  Program p{pc};
  BenchProgram() {
    pc.setMode(12);
    pc.files.open("BWCO_SYS.BW1", platform::FileTable::Mode::Output, 2);
  }
};

}  // namespace pb::bench
