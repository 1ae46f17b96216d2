// tavorel: the boolean part of an ec program as a ba boolean automaton.
#include <cstdlib>

#include "gulvet_args.h"
#include "tarvex/net_interface.h"
#include "write_ba.h"

int main(int argc, char** argv) {
  GulvetArgs* args = new GulvetArgs(argc, argv);
  if (args->infname() == nullptr) {
    args->usage();
    exit(0);
  }
  NetInterface* net = new NetInterface(args->infname(), 0, args->optbool());
  net->find_control(1);
  write_ba(net, args->outfname(), args);
  return 0;
}
