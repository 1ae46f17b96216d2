// halvic: an interactive calculator over decision diagrams.
#include <pthread.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bdd_interpret.h"

namespace {

// Expressions, the diagrams' recursions and the printers go as deep as the
// input nests or as a diagram has variables (10^5 and more), far past the
// usual few megabytes of the main stack; the run gets a stack of its own.
size_t const RUN_STACK_SIZE = size_t(1) << 30;

void* run(void* input) {
  halvic::BddInterpret calculator(static_cast<FILE*>(input));
  halvic::check_output();
  return nullptr;
}

void run_on_wide_stack(FILE* input) {
  pthread_attr_t attributes;
  pthread_t thread;
  if (pthread_attr_init(&attributes) == 0 &&
      pthread_attr_setstacksize(&attributes, RUN_STACK_SIZE) == 0 &&
      pthread_create(&thread, &attributes, run, input) == 0) {
    pthread_join(thread, nullptr);
    return;
  }
  run(input);  // no room for the wide stack: the deepest inputs may fail
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    run_on_wide_stack(stdin);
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
  run_on_wide_stack(file);
  return 0;
}
