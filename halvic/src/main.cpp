// halvic: an interactive calculator over decision diagrams.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bdd_interpret.h"

// Runs the calculator on standard input when no argument is given, else on the file named by the
// first argument, and tests for -version before opening one. Later arguments are ignored.
int main(int argc, char** argv) {
  if (argc < 2) {
    halvic::run_calculator(stdin);
    return 0;
  }
  if (std::strcmp(argv[1], "-version") == 0) {
    std::printf("%s", halvic::HALVIC_VERSION);
    halvic::check_output();
    return 0;
  }
  FILE* file = halvic::open_command_file(argv[1]);
  if (!file) {
    std::printf("Can't open file '%s'\n", argv[1]);
    halvic::check_output();
    std::exit(1);
  }
  halvic::run_calculator(file);
  return 0;
}
