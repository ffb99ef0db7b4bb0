// plotterbench_gen: writes a generated drawing file for the whole-process measurements.
// Usage: plotterbench_gen RECORDS OUT [mixed|lines]
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "bench_support.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: plotterbench_gen RECORDS OUT [mixed|lines]\n");
    return 2;
  }
  const int records = std::atoi(argv[1]);
  const std::string_view mix = argc == 4 ? argv[3] : "mixed";
  // Zero records is accepted and gives an empty file. Past this check the mix is one of two words,
  // so whatever is not "lines" is mixed.
  if (records < 0 || (mix != "mixed" && mix != "lines")) {
    std::fprintf(stderr, "plotterbench_gen: bad arguments\n");
    return 2;
  }
  using pb::bench::DrawingMix;
  const DrawingMix kind = mix == "lines" ? DrawingMix::LinesOnly : DrawingMix::Mixed;
  // The seed is left at its default, so repeated runs of one build with equal arguments write
  // equal bytes.
  if (!pb::bench::WriteFileBytes(argv[2], pb::bench::GenerateDrawing(records, kind))) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
