// kormid: the boolean part of an ec program as a BLIF sequential circuit.
#include <cstdio>

#include "blif_writer.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    printf("usage: kormid file.ec \n");
    return 0;
  }
  new BlifWriter(argv[1], nullptr);
  return 0;
}
