// pelvarn: the first boolean output of an ec program as a propositional
// formula for a tautology or satisfiability checker.
#include "pelvarn_args.h"
#include "tarvex/net_interface.h"
#include "write_formula.h"

int main(int argc, char** argv) {
  pelvarnArgs* args = new pelvarnArgs(argc, argv);
  if (args->infname() == nullptr) {
    args->usage();
    return 0;
  }
  NetInterface* net = new NetInterface(args->infname(), args->no_min());
  net->find_control(0);
  write_formula(net, args);
  return 0;
}
