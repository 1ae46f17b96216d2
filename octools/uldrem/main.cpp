/*
 * Builds the arguments with "aut" and leaves the work to Uldrem's constructor.
 */
#include "octools/gravik_args.h"
#include "octools/uldrem.h"

int main(int argc, char** argv) {
  GravikArgs* args = new GravikArgs("aut", argc, argv);
  new Uldrem(args);
  return 0;
}
