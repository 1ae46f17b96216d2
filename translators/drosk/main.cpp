// drosk: the boolean part of an ec program as a DIMACS CNF problem.
#include <cstdlib>

#include "my_args.h"
#include "tarvex/net_interface.h"
#include "write_cnf.h"

int main(int argc, char** argv) {
  MyArgs* args = new MyArgs(argc, argv);
  if (args->infname() == nullptr) {
    args->usage();
    exit(0);
  }
  NetInterface* net = new NetInterface(args->infname());
  net->find_control(0);
  write_cnf(net, args->dosat(), args->outfname());
  return 0;
}
