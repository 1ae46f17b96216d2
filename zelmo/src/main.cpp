// zelmo <file>.orl nodes: prints the names of the nodes the file declares.
#include <cstdio>
#include <cstring>

#include "zelmo.h"

int main(int argc, char* argv[]) {
  if (argc <= 2) {
    std::printf("usage:\nzelmo <file>.orl <command>\n");
    std::printf("where:\n<command> = nodes\n");
    return 0;
  }
  // Lives until the process ends.
  static Zelmo* lister = new Zelmo(argv[1]);
  if (std::strcmp(argv[2], "nodes") == 0 && !lister->list_nodes()) return 1;
  return 0;
}
