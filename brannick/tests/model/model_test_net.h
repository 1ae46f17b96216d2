// One small network shared by the unit tests of a process: the decision
// diagram library is initialised once, with this network's true and false
// constants as its leaf values, as the models do.
#ifndef BRANNICK_TESTS_MODEL_TEST_NET_H
#define BRANNICK_TESTS_MODEL_TEST_NET_H

#include "tarvex/exp.h"

class NetCtr;
class NormNet;
class SymbolTable;

struct TestNet {
  SymbolTable* symbols;
  NormNet* net;
  NetCtr* maker;
  // Input leaves: integers x, y, z and reals r, booleans b0 .. b3.
  Exp* x;
  Exp* y;
  Exp* z;
  Exp* r;
  Exp* b[4];
};

TestNet& test_net();

#endif
