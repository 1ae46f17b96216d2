#include "octools/wendrak.h"

int main(int argc, char** argv) {
  WendrakArgs* args = new WendrakArgs(argc, argv);
  new Wendrak(args);
  return 0;
}
