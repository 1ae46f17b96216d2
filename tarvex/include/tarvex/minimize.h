// Modes of the network minimisation and the cells that hold the normal
// expressions, first as one list and then as the chains of their classes.
#ifndef TARVEX_MINIMIZE_H
#define TARVEX_MINIMIZE_H

class Exp;

// 0, 1 and 2 merge bisimilar expressions alike; 3 keeps one class per normal
// expression. Any other value is refused by NormNet::build.
enum MinimizeMode : int {
  MINIMIZE = 0,
  MINIMIZE_B1 = 1,
  MINIMIZE_B2 = 2,
  NO_MINIMIZE = 3
};

struct ExpSet {
  Exp* exp;
  ExpSet* next;
  ExpSet(Exp* e, ExpSet* n) : exp(e), next(n) {}
};

#endif
