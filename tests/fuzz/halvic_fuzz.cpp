// Fuzz target: halvic's command language, the input read as a command file
// to its end, with the command-file reader of "exec" on the files of a
// private directory. Only names of that directory may be opened, so that an
// input cannot make the run read a device or a file of the machine.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bdd_interpret.h"
#include "fuzz_run.h"

namespace {

// A file that executes itself, one that defines and quits, and one that
// ends inside an expression.
char const* const FILES[][2] = {
    {"self.hv", "exec \"self.hv\"\nz;\n"},
    {"sub.hv", "x := a and b;\nf(p) := p or x;\nf(c);\nquit\nnot read;\n"},
    {"cut.hv", "a and\n"},
};

std::string directory;

void remove_directory() {
  for (auto const& file : FILES) std::remove((directory + "/" + file[0]).c_str());
  rmdir(directory.c_str());
}

bool in_directory(char const* path) { return std::strchr(path, '/') == nullptr; }

void prepare() {
  if (!directory.empty()) return;
  char pattern[] = "/tmp/halvic_fuzz.XXXXXX";
  if (!mkdtemp(pattern) || chdir(pattern) != 0) std::abort();
  directory = pattern;
  std::atexit(remove_directory);
  for (auto const& file : FILES) {
    FILE* f = std::fopen(file[0], "w");
    if (!f || std::fputs(file[1], f) < 0 || std::fclose(f) != 0) std::abort();
  }
}

}  // namespace

int halvic_fuzz_one(std::uint8_t const* data, std::size_t size) {
  prepare();
  static char empty[1];
  FILE* input = size ? fmemopen(const_cast<std::uint8_t*>(data), size, "r") : fmemopen(empty, 1, "r");
  if (!input) std::abort();
  if (!size) std::fgetc(input);  // an empty stream: at its end at once
  fuzz_open_filter = in_directory;
  // The run releases what it made: no fatal error may end it, since every
  // input of the language gets a message and the next command.
  // A fuzz input nests at most its length deep: a smaller stack is enough,
  // and cheaper to set up at every run.
  halvic::run_calculator(input, size_t(64) << 20);
  fuzz_open_filter = nullptr;
  std::fclose(input);
  return 0;
}
