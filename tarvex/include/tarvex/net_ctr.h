// Hash-consing constructor of expression nodes for one network: equal
// requests give the same node, so every client compares shared expressions
// by address.
#ifndef TARVEX_NET_CTR_H
#define TARVEX_NET_CTR_H

#include "kettar/fract.h"
#include "tarvex/exp.h"

class Net;

// One term of a linear combination while its operands are sorted.
struct SortItem {
  Exp* exp;
  Fract fcoef;
  int icoef;
  SortItem() : exp(nullptr), fcoef(), icoef(0) {}
};

// Orders items by the address of their operand.
int cmpSortItem(SortItem* a, SortItem* b);

class NetCtr {
 public:
  enum { NB_BUCKETS = 5041 };

  NetCtr();
  ~NetCtr();
  NetCtr(NetCtr const&) = delete;
  NetCtr& operator=(NetCtr const&) = delete;
  void init(Net* net);
  Net* net() const { return net_; }

  Exp* operator()(ExpNature k, Exp* a);
  // PROJ_n with its position (from 1) or CALL_n with the function symbol; a
  // call of an unsafe function is always a new node.
  Exp* operator()(ExpNature k, Exp* a, int number);
  Exp* operator()(ExpNature k, Exp* a, Exp* b);
  Exp* operator()(ExpNature k, Exp* a, Exp* b, Exp* c);
  Exp* operator()(ExpNature k, int n, Exp** ops);
  // Linear combinations: the operand and coefficient arrays are rewritten in
  // place (sorted, equal operands summed, zero terms dropped).
  Exp* operator()(ExpNature k, int n, Exp** ops, Fract* coefs, Fract c);
  Exp* operator()(ExpNature k, int n, Exp** ops, int* coefs, int c);
  // The net's constant leaves.
  Exp* operator()(int v);
  Exp* operator()(float v);

  // Negation; folds the constants and a double negation.
  Exp* neg(Exp* e);
  Exp* true_exp() const;
  Exp* false_exp() const;
  Exp* nil_exp() const;

  // Boxes of a minimised network: made empty, filled from a model node, then
  // entered without lookup (the caller guarantees no equal node exists).
  Exp* getabox();
  void update(Exp* box, Exp* model);
  void put_in_hash_tab(Exp* e);

  static int unary_hash_code(Exp* e);
  static int binary_hash_code(Exp* a, Exp* b);
  static int ternary_hash_code(Exp* a, Exp* b, Exp* c);
  static int tuple_hash_code(int n, Exp** ops);

 private:
  struct Index;
  void enter(int bucket, Exp* e);

  ExpList* buckets_[NB_BUCKETS];
  // The first match of a bucket's chain, found without walking the chain.
  Index* index_;
  Net* net_;
};

#endif
