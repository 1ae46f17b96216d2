/*
 * Builds the arguments with "atg" and leaves the work to Tivask's constructor.
 */
#include "octools/gravik_args.h"
#include "octools/tivask.h"

int main(int argc, char** argv) {
  GravikArgs* args = new GravikArgs("atg", argc, argv);
  new Tivask(args);
  return 0;
}
