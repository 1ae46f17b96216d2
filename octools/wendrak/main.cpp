#include "kettar/stack_room.h"
#include "octools/wendrak.h"

int main(int argc, char** argv) {
  WendrakArgs* args = new WendrakArgs(argc, argv);
  // The codes of the states recurse along their sequences of actions.
  run_on_wide_stack([&] { new Wendrak(args); });
  return 0;
}
