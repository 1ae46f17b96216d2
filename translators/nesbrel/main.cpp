// nesbrel: the first output of a combinational ec program as lf formulae.
#include <cstdio>

#include "lf_writer.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    printf("usage: nesbrel file.ec \n");
    return 0;
  }
  new LfWriter(argv[1], nullptr);
  return 0;
}
