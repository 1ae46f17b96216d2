// fennup: the first boolean output of an ec program as an OCaml program
// over boolean-expression terms.
#include "fennup_args.h"
#include "tarvex/net_interface.h"
#include "write_be_program.h"

int main(int argc, char** argv) {
  fennupArgs* args = new fennupArgs(argc, argv);
  if (args->infname() == nullptr) {
    args->usage();
    return 0;
  }
  NetInterface* net = new NetInterface(args->infname(), args->no_min());
  net->find_control(0);
  write_be_program(net, args);
  return 0;
}
