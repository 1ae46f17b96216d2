// zorvik: runs an ec program step by step over a RIF stream.

#include "rif_zorvik.h"
#include "zorvik_args.h"

int main(int argc, char** argv) {
  ZorvikArgs args(argc, argv);
  if (!args.infname()) {
    args.usage();
    return 0;
  }
  // The run and all it loaded live until the process ends.
  static RifZorvik* run = new RifZorvik(&args);
  return run->exit_status();
}
