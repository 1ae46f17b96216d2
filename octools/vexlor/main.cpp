/*
 * Builds the arguments with "dot" and leaves the work to Vexlor's constructor.
 */
#include "octools/gravik_args.h"
#include "octools/vexlor.h"

int main(int argc, char** argv) {
  GravikArgs* args = new GravikArgs("dot", argc, argv);
  new Vexlor(args);
  return 0;
}
