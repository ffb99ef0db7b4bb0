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

#include "hosts/headless_host.h"
#include "loops/whole_house.h"
#include "model/program.h"
#include "platform/pc.h"

namespace pb::bench {

// A host with no user: every poll and every wait returns at once with nothing.
using NullHost = hosts::HeadlessHost;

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

enum class DrawingMix { Mixed, MixedAnyFill, LinesOnly, FillsOverBoxes };

// A grid of 18x18 boxes, 20 pixels apart, over the canvas, outlined in colours 1..7; then
// fills at the boxes' middles in colours 8..15, each bounded by its box's colour.
inline std::string GenerateFillsOverBoxes(int records, std::mt19937& rng) {
  constexpr int kCell = 20, kColumns = 25, kRows = 22;
  auto n = [](int v) { return " " + std::to_string(v) + " "; };
  auto boxColour = [](int box) { return 1 + box % 7; };
  std::string out;
  out.reserve(static_cast<size_t>(records) * 24);
  int written = 0;
  for (int box = 0; box < kColumns * kRows && written < records; ++box, ++written) {
    const int left = 15 + box % kColumns * kCell, top = 15 + box / kColumns * kCell;
    out += "lb," + n(left) + "," + n(top) + "," + n(left + kCell - 2) + "," + n(top + kCell - 2) +
           "," + n(boxColour(box)) + "\r\n";
  }
  for (; written < records; ++written) {
    const int box = static_cast<int>(rng() % (kColumns * kRows));
    const int x = 15 + box % kColumns * kCell + kCell / 2,
              y = 15 + box / kColumns * kCell + kCell / 2;
    out += "p2," + n(x) + "," + n(y) + "," + n(8 + static_cast<int>(rng() % 8)) + "," +
           n(boxColour(box)) + "\r\n";
  }
  return out;
}

// A drawing of `records` records as the tools write them, with points on the canvas.
// Mixed: lines of every kind, circles, fills, points and comments in the proportions of a
// real drawing (mostly lines, 3% fills, each inside a box of its border colour).
// MixedAnyFill: the same, but the fills are anywhere, in any colour and any border colour, so
// many of them flood most of the canvas.
// FillsOverBoxes: a canvas of boxes, then nothing but fills inside them.
inline std::string GenerateDrawing(int records, DrawingMix mix, unsigned seed = 7) {
  std::mt19937 rng(seed);
  if (mix == DrawingMix::FillsOverBoxes) return GenerateFillsOverBoxes(records, rng);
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
    } else if (pick < 85 && mix == DrawingMix::MixedAnyFill) {
      line = "p2," + n(x()) + "," + n(y()) + "," + n(colour()) + "," + n(colour());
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
    pc.working.create(kWorkingFileName);
  }
};

}  // namespace pb::bench
