#ifndef PELVARN_WRITE_FORMULA_H
#define PELVARN_WRITE_FORMULA_H

class NetInterface;
class pelvarnArgs;

// One propositional formula: the assumptions imply (taut) or hold with
// (sat) the first boolean output.
void write_formula(NetInterface* net, pelvarnArgs* args);

#endif
