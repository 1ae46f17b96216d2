// halvic: an interactive calculator over decision diagrams.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bdd_interpret.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    halvic::BddInterpret calculator(stdin);
    return 0;
  }
  if (std::strcmp(argv[1], "-version") == 0) {
    std::printf("%s", halvic::HALVIC_VERSION);
    return 0;
  }
  FILE* file = std::fopen(argv[1], "r");
  if (!file) {
    std::printf("Can't open file '%s'\n", argv[1]);
    std::exit(1);
  }
  halvic::BddInterpret calculator(file);
  return 0;
}
