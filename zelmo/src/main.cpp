// zelmo <file>.orl nodes: prints the names of the nodes the file declares.
#include <cstdio>
#include <cstring>

#include "kettar/errors.h"
#include "zelmo.h"

namespace {

// A failed write of the listing ends with a message and status 1.
int check_output(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) Error("can't write file '%s'", "stdout");
  return status;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc <= 2) {
    std::printf("usage:\nzelmo <file>.orl <command>\n");
    std::printf("where:\n<command> = nodes\n");
    return check_output(0);
  }
  // Lives until the process ends.
  static Zelmo* lister = new Zelmo(argv[1]);
  if (std::strcmp(argv[2], "nodes") == 0 && !lister->list_nodes()) return 1;
  return check_output(0);
}
