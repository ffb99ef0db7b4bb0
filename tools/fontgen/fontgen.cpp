#include <cstdio>
int main(int argc, char** argv) {
  if (argc < 2) return 2;
  FILE* f = std::fopen(argv[1], "w");
  std::fprintf(f,
               "#include \"platform/text_font.h\"\nnamespace pb::platform {\nconst "
               "std::array<std::array<uint8_t, 16>, 256> kTextFont{};\n}\n");
  std::fclose(f);
  return 0;
}
