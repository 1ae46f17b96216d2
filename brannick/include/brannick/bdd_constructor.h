// Translation of an expression into a mixed decision diagram: the controls
// of a model are the variables, and the leaves are either the boolean
// constants or expressions, the data values computed on each path.
#ifndef BRANNICK_BDD_CONSTRUCTOR_H
#define BRANNICK_BDD_CONSTRUCTOR_H

#include "bdd/gbdd.h"
#include "tarvex/exp.h"

class NetCtr;

class BddConstructor {
 public:
  explicit BddConstructor(NetCtr* maker);

  // What a derived translator knows of its model.
  virtual int is_control(Exp* e);
  virtual int has_value(Exp* e);
  virtual GBdd control_bdd(Exp* e);
  virtual GBdd value_bdd(Exp* e);
  virtual GBdd leaf_bdd(Exp* e);
  virtual void store_result(Exp* e, GBdd const& d);
  virtual ~BddConstructor();

  GBdd operator()(Exp* e) { return exp_to_bdd(e); }
  GBdd exp_to_bdd(Exp* e);
  // A value leaf of e, without folding.
  GBdd leaf(Exp* e);
  GBdd var(int i);

  GBdd mixed_not(GBdd const& d);
  GBdd mixed_uminus(GBdd const& d);
  GBdd mixed_call(int function, GBdd const& d);
  GBdd mixed_tuple(GBdd const* d, int n);
  GBdd mixed_nor(Exp* const* ops, int n);
  GBdd mixed_diese(Exp* const* ops, int n);
  GBdd mixed_exactone(Exp* const* ops, int n);

  // The current operator applied to two mixed diagrams.
  GBdd apply_binary(GBdd const& a, GBdd const& b);
  // The current operator's rule on whole diagrams, or the null handle.
  GBdd terminal_case(GBdd const& a, GBdd const& b);
  GBdd combine_leaves(ExpNature op, GBdd const& a, GBdd const& b);
  GBdd apply_ite(GBdd const& c, GBdd const& t, GBdd const& e);
  GBdd stop_on_IF(GBdd const& c, GBdd const& t, GBdd const& e);
  GBdd ite_leaves(GBdd const& c, GBdd const& t, GBdd const& e);

  GBdd const& nil_leaf() const { return nil_leaf_; }
  NetCtr* exp_maker() const { return maker_; }
  void set_operator(ExpNature op) { op_ = op; }

 protected:
  GBdd binary(ExpNature op, Exp* a, Exp* b);

  NetCtr* maker_;
  GBdd nil_leaf_;
  ExpNature op_;
};

// For purely boolean a and b; eq is the decision-diagram library's.
GBdd neq(GBdd const& a, GBdd const& b);

#endif
