// Mixed diagrams: boolean operators applied by Shannon expansion down to
// the leaves, where a rule of the operator decides or the two leaf
// expressions are combined into a new shared expression.
#include "brannick/bdd_constructor.h"

#include "kettar/errors.h"
#include "kettar/stack_room.h"
#include "tarvex/net_ctr.h"

GBdd neq(GBdd const& a, GBdd const& b) { return a.bdd_xor(b); }

// op_ has no usable operator until binary sets it.
BddConstructor::BddConstructor(NetCtr* maker)
    : maker_(maker), nil_leaf_(GBdd::leaf(maker->nil_exp())), op_(ERROR_n) {}

BddConstructor::~BddConstructor() {}

// With these defaults no expression is a control or has a stored value, so exp_to_bdd expands each
// operator itself. A null diagram means that there is no result, and the mixed operators return
// null as soon as one operand is null.
int BddConstructor::is_control(Exp*) { return 0; }
int BddConstructor::has_value(Exp*) { return 0; }
GBdd BddConstructor::control_bdd(Exp*) { return GBdd::null(); }
GBdd BddConstructor::value_bdd(Exp*) { return GBdd::null(); }
GBdd BddConstructor::leaf_bdd(Exp*) { return GBdd::null(); }
void BddConstructor::store_result(Exp*, GBdd const&) {}

GBdd BddConstructor::leaf(Exp* e) { return GBdd::leaf(e); }
GBdd BddConstructor::var(int i) { return GBdd::var(i); }

static Exp* leaf_exp(GBdd const& d) { return static_cast<Exp*>(d.leaf_value()); }

GBdd BddConstructor::binary(ExpNature op, Exp* a, Exp* b) {
  GBdd da = exp_to_bdd(a);
  GBdd db = exp_to_bdd(b);
  // Set only after both operands are converted, because converting them can call binary again and
  // overwrite it. terminal_case and apply_binary read it during the whole walk.
  op_ = op;
  return apply_binary(da, db);
}

// Converts an expression from its operands upwards: the constants map to fixed leaves, controls
// and known values come from the hooks, and anything else is expanded by operator. The result is
// handed to store_result last, when it is final; the three constants return before that call.
GBdd BddConstructor::exp_to_bdd(Exp* e) {
  check_stack_room();
  if (e == maker_->true_exp()) return GBdd::true_gbdd();
  if (e == maker_->false_exp()) return GBdd::false_gbdd();
  if (e == maker_->nil_exp()) return nil_leaf_;
  GBdd r;
  if (is_control(e)) {
    r = control_bdd(e);
  } else if (has_value(e)) {
    r = value_bdd(e);
  } else {
    Exp* t = maker_->true_exp();
    Exp* f = maker_->false_exp();
    ExpNature k = e->kind();
    Exp* a = e->arity() > 0 ? e->operand(0) : nullptr;
    Exp* b = e->arity() > 1 ? e->operand(1) : nullptr;
    switch (k) {
      case CONST_n:
      case INPUT_n:
        r = leaf_bdd(e);
        break;
      case NOT_n:
        r = mixed_not(exp_to_bdd(a));
        break;
      case UMINUS_n:
        r = mixed_uminus(exp_to_bdd(a));
        break;
      case AND_n:
        // Tests on the expressions themselves avoid converting an operand that cannot matter: for
        // x and false, b is the false constant, so x is never visited.
        if (a == t || b == f)
          r = exp_to_bdd(b);
        else if (b == t || a == f)
          r = exp_to_bdd(a);
        else
          r = binary(AND_n, a, b);
        break;
      case OR_n:
        if (a == t || b == f)
          r = exp_to_bdd(a);
        else if (b == t || a == f)
          r = exp_to_bdd(b);
        else
          r = binary(OR_n, a, b);
        break;
      case IMPL_n:
        // A true operand on either side leaves b. A false one leaves the negation of a: with a
        // false this is true, and with b false it is what remains of the implication.
        if (a == t || b == t)
          r = exp_to_bdd(b);
        else if (a == f || b == f)
          r = mixed_not(exp_to_bdd(a));
        else
          r = binary(IMPL_n, a, b);
        break;
      case XOR_n:
      case NEQ_n:
        if (a == b)
          r = GBdd::false_gbdd();
        else
          r = binary(NEQ_n, a, b);
        break;
      case EQUAL_n:
        if (a == b)
          r = GBdd::true_gbdd();
        else
          r = binary(EQUAL_n, a, b);
        break;
      case GTE_n:
      case GT_n:
      case LTE_n:
      case LT_n:
      case DIV_n:
      case MOD_n:
      case MINUS_n:
      case PLUS_n:
      case SLASH_n:
      case TIMES_n:
        r = binary(k, a, b);
        break;
      case IF_n: {
        Exp* c = e->operand(2);
        if (b == c) {
          r = exp_to_bdd(b);
        } else {
          // The condition is converted before the branches, so that a constant one costs only the
          // branch it selects. Two identical branches need no condition at all.
          GBdd dc = exp_to_bdd(a);
          if (dc == GBdd::true_gbdd()) {
            r = exp_to_bdd(b);
          } else if (dc == GBdd::false_gbdd()) {
            r = exp_to_bdd(c);
          } else {
            GBdd db = exp_to_bdd(b);
            GBdd dd = exp_to_bdd(c);
            r = apply_ite(dc, db, dd);
          }
        }
        break;
      }
      case TUPLE_n: {
        int n = e->arity();
        GBdd* parts = new GBdd[n];
        for (int i = 0; i < n; i++) parts[i] = exp_to_bdd(e->operand(i));
        r = mixed_tuple(parts, n);
        delete[] parts;
        break;
      }
      case NOR_n:
        r = mixed_nor(e->operands(), e->arity());
        break;
      case DIESE_n:
        r = mixed_diese(e->operands(), e->arity());
        break;
      case EXACTONE:
        r = mixed_exactone(e->operands(), e->arity());
        break;
      case CALL_n:
        r = mixed_call(e->function_ident(), exp_to_bdd(a));
        break;
      default:
        IError("BddConstructor: unexpected operator %s", nodekey(k));
    }
  }
  store_result(e, r);
  return r;
}

// ------------------------------------------------------------- unary maps

GBdd BddConstructor::mixed_not(GBdd const& d) {
  check_stack_room();
  if (d.is_null()) return d;
  if (d.is_bool()) return !d;
  if (d == nil_leaf_) return nil_leaf_;
  // Expression leaves are negated one by one under an unchanged node structure, which keeps the
  // variable order.
  if (!d.is_leaf()) {
    GBdd hi = mixed_not(d.high());
    GBdd lo = mixed_not(d.low());
    return GBdd::make_node(d.index(), hi, lo);
  }
  return GBdd::leaf(maker_->neg(leaf_exp(d)));
}

GBdd BddConstructor::mixed_uminus(GBdd const& d) {
  check_stack_room();
  if (d.is_null()) return d;
  if (d == nil_leaf_) return nil_leaf_;
  if (!d.is_leaf()) {
    GBdd hi = mixed_uminus(d.high());
    GBdd lo = mixed_uminus(d.low());
    return GBdd::make_node(d.index(), hi, lo);
  }
  // The new expression goes through the leaf_bdd hook, which chooses the diagram it becomes, while
  // a negation is made a leaf directly.
  return leaf_bdd((*maker_)(UMINUS_n, leaf_exp(d)));
}

GBdd BddConstructor::mixed_call(int function, GBdd const& d) {
  check_stack_room();
  if (d.is_null()) return d;
  if (d == nil_leaf_) return nil_leaf_;
  if (!d.is_leaf()) {
    GBdd hi = mixed_call(function, d.high());
    GBdd lo = mixed_call(function, d.low());
    return GBdd::make_node(d.index(), hi, lo);
  }
  return GBdd::leaf((*maker_)(CALL_n, leaf_exp(d), function));
}

GBdd BddConstructor::mixed_tuple(GBdd const* d, int n) {
  check_stack_room();
  // Splits all components together on the smallest top index until they are all leaves, so that
  // each leaf of the result is a whole tuple. With top indices 3 and 5, the first step splits the
  // first component on 3 and copies the second to both sides. The largest int stands for no node
  // found.
  int m = 0x7fffffff;
  for (int i = 0; i < n; i++) {
    if (d[i].is_null()) return GBdd::null();
    if (!d[i].is_leaf() && d[i].index() < m) m = d[i].index();
  }
  if (m == 0x7fffffff) {
    Exp** values = new Exp*[n];
    for (int i = 0; i < n; i++) values[i] = leaf_exp(d[i]);
    GBdd r = GBdd::leaf((*maker_)(TUPLE_n, n, values));
    delete[] values;
    return r;
  }
  GBdd* side = new GBdd[n];
  for (int i = 0; i < n; i++) side[i] = d[i].index() == m ? d[i].high() : d[i];
  GBdd hi = mixed_tuple(side, n);
  for (int i = 0; i < n; i++) side[i] = d[i].index() == m ? d[i].low() : d[i];
  GBdd lo = mixed_tuple(side, n);
  delete[] side;
  return GBdd::make_node(m, hi, lo);
}

// -------------------------------------------------------- n-ary operators

GBdd BddConstructor::mixed_nor(Exp* const* ops, int n) {
  check_stack_room();
  // The first operand is read before the length is tested, so n must be at least 1.
  GBdd d1 = exp_to_bdd(ops[0]);
  if (n == 1) return mixed_not(d1);
  GBdd rest = mixed_nor(ops + 1, n - 1);
  // One true operand settles the result as false, so only the low side looks at the rest.
  return apply_ite(d1, GBdd::false_gbdd(), rest);
}

GBdd BddConstructor::mixed_diese(Exp* const* ops, int n) {
  check_stack_room();
  // One operand alone cannot conflict with another, so the recursion ends on true.
  if (n == 1) return GBdd::true_gbdd();
  GBdd d1 = exp_to_bdd(ops[0]);
  // If the first operand is true, none of the rest may be; if it is false, the same question is
  // put to the rest. For true, false, true the result is the nor of false and true, which is
  // false.
  GBdd none = mixed_nor(ops + 1, n - 1);
  GBdd at_most_one = mixed_diese(ops + 1, n - 1);
  return apply_ite(d1, none, at_most_one);
}

GBdd BddConstructor::mixed_exactone(Exp* const* ops, int n) {
  check_stack_room();
  GBdd d1 = exp_to_bdd(ops[0]);
  // Here a single remaining operand has to be true itself, unlike in mixed_diese. For false, true,
  // false the first step moves to true, false, where the nor of false gives true.
  if (n == 1) return d1;
  GBdd none = mixed_nor(ops + 1, n - 1);
  GBdd exactly_one = mixed_exactone(ops + 1, n - 1);
  return apply_ite(d1, none, exactly_one);
}

// ------------------------------------------------------ binary application

GBdd BddConstructor::terminal_case(GBdd const& a, GBdd const& b) {
  GBdd const& t = GBdd::true_gbdd();
  GBdd const& f = GBdd::false_gbdd();
  // Two boolean diagrams are combined at once by the diagram operation. The other rules decide on
  // a constant or on nil, and a null result tells apply_binary to go on splitting.
  int both_bool = a.is_bool() && b.is_bool();
  switch (op_) {
    case AND_n:
      if (both_bool) return a.bdd_and(b);
      // Nil has no rule of its own for and, or and implication: false and nil is false, while true
      // and nil is nil.
      if (a == t || b == f) return b;
      if (b == t || a == f) return a;
      return GBdd::null();
    case OR_n:
      if (both_bool) return a.bdd_or(b);
      if (a == t || b == f) return a;
      if (b == t || a == f) return b;
      return GBdd::null();
    case IMPL_n:
      if (both_bool) return a.impl(b);
      if (a == t || b == t) return b;
      if (a == f || b == f) return mixed_not(a);
      return GBdd::null();
    case EQUAL_n:
      if (both_bool) return eq(a, b);
      // Tested before a == b, so that nil compared with nil gives nil and not true.
      if (a == nil_leaf_ || b == nil_leaf_) return nil_leaf_;
      if (a == b) return t;
      if (a == t) return b;
      if (b == t) return a;
      if (a == f) return mixed_not(b);
      if (b == f) return mixed_not(a);
      return GBdd::null();
    case NEQ_n:
      if (both_bool) return neq(a, b);
      if (a == nil_leaf_ || b == nil_leaf_) return nil_leaf_;
      if (a == b) return f;
      if (a == t) return mixed_not(b);
      if (b == t) return mixed_not(a);
      if (a == f) return b;
      if (b == f) return a;
      return GBdd::null();
    default:
      // For arithmetic and order comparisons nil absorbs the other operand, whatever it is.
      if (a == nil_leaf_ || b == nil_leaf_) return nil_leaf_;
      return GBdd::null();
  }
}

GBdd BddConstructor::combine_leaves(ExpNature op, GBdd const& a, GBdd const& b) {
  Exp* va = leaf_exp(a);
  Exp* vb = leaf_exp(b);
  Exp* e;
  // An implication between two leaves is written as not a, or b; the other operators keep their
  // own form.
  if (op == IMPL_n)
    e = (*maker_)(OR_n, (*maker_)(NOT_n, va), vb);
  else
    e = (*maker_)(op, va, vb);
  return leaf_bdd(e);
}

// Applies op_ by splitting on the smaller top index of the two diagrams. If a tests variable 2 and
// b tests variable 4, the first split is on 2 with b passed unchanged to both sides, and the split
// on 4 comes one level lower.
GBdd BddConstructor::apply_binary(GBdd const& a, GBdd const& b) {
  check_stack_room();
  if (a.is_null() || b.is_null()) return GBdd::null();
  GBdd r = terminal_case(a, b);
  if (!r.is_null()) return r;
  if (a.is_leaf() && b.is_leaf()) return combine_leaves(op_, a, b);
  // One of the two may be a leaf here. The choice of the smaller index relies on a leaf having a
  // larger index than any node.
  int ia = a.index();
  int ib = b.index();
  int m = ia < ib ? ia : ib;
  GBdd ah = ia == m ? a.high() : a;
  GBdd bh = ib == m ? b.high() : b;
  GBdd hi = apply_binary(ah, bh);
  GBdd al = ia == m ? a.low() : a;
  GBdd bl = ib == m ? b.low() : b;
  GBdd lo = apply_binary(al, bl);
  return GBdd::make_node(m, hi, lo);
}

// ---------------------------------------------------------- if-then-else

GBdd BddConstructor::stop_on_IF(GBdd const& c, GBdd const& t, GBdd const& e) {
  // Equal branches are tested before nil, so a nil condition over two equal branches gives that
  // branch.
  if (t == e) return t;
  if (c == nil_leaf_) return nil_leaf_;
  if (t == GBdd::true_gbdd() && e == GBdd::false_gbdd()) return c;
  if (t == GBdd::false_gbdd() && e == GBdd::true_gbdd()) return mixed_not(c);
  return GBdd::null();
}

GBdd BddConstructor::ite_leaves(GBdd const& c, GBdd const& t, GBdd const& e) {
  // The condition is not a constant here, so either branch may be taken, and nil in one of them
  // makes the whole result nil.
  if (t == nil_leaf_ || e == nil_leaf_) return nil_leaf_;
  return GBdd::leaf((*maker_)(IF_n, leaf_exp(c), leaf_exp(t), leaf_exp(e)));
}

GBdd BddConstructor::apply_ite(GBdd const& c, GBdd const& t, GBdd const& e) {
  check_stack_room();
  if (c.is_null() || t.is_null() || e.is_null()) return GBdd::null();
  // Each path of a boolean condition ends in true or false, so ite only has to choose between t
  // and e, even when these hold expression leaves.
  if (c.is_bool()) return c.ite(t, e);
  GBdd r = stop_on_IF(c, t, e);
  if (!r.is_null()) return r;
  // With three leaves and no rule that applies, the choice becomes an IF expression inside a
  // single leaf.
  if (c.is_leaf() && t.is_leaf() && e.is_leaf()) return ite_leaves(c, t, e);
  int ic = c.index();
  int it = t.index();
  int ie = e.index();
  // The split is on the smallest of the three top indices; a diagram that does not start with it
  // goes unchanged to both sides.
  int m = ic < it ? ic : it;
  if (ie < m) m = ie;
  GBdd ch = ic == m ? c.high() : c;
  GBdd th = it == m ? t.high() : t;
  GBdd eh = ie == m ? e.high() : e;
  GBdd hi = apply_ite(ch, th, eh);
  GBdd cl = ic == m ? c.low() : c;
  GBdd tl = it == m ? t.low() : t;
  GBdd el = ie == m ? e.low() : e;
  GBdd lo = apply_ite(cl, tl, el);
  return GBdd::make_node(m, hi, lo);
}
