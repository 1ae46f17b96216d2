// sorvel: an ec program written back as Ormel source text.
#include <cstdio>

#include "tarvex/net_interface.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    printf("usage: sorvel file.ec \n");
    return 0;
  }
  NetInterface* net = new NetInterface(argv[1]);
  net->print_orl();
  return 0;
}
