// Random boolean formulas over a few variables, with their truth tables
// computed directly, for oracle and differential tests.
#ifndef BDD_TESTS_FORMULA_H
#define BDD_TESTS_FORMULA_H

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace formula {

enum class Op { var, constant, not_, and_, or_, xor_, impl, ite, exist, forall };

// The number of args follows from op: none for var and constant, one for not_ and the quantifiers,
// three for ite, two for the rest.
struct Node {
  Op op;
  int var = 0;         // var, exist, forall
  bool value = false;  // constant
  std::vector<std::shared_ptr<Node>> args;
};
using Ptr = std::shared_ptr<Node>;

// vars must be at least 1. The formula depends on the state of rng, so adding, removing or
// reordering a draw changes what a fixed seed produces.
inline Ptr random_formula(std::mt19937& rng, int vars, int depth) {
  auto n = std::make_shared<Node>();
  std::uniform_int_distribution<int> pick(0, depth <= 0 ? 1 : 11);
  int k = pick(rng);
  if (k == 0 || depth <= 0) {
    n->op = Op::var;
    n->var = std::uniform_int_distribution<int>(0, vars - 1)(rng);
    return n;
  }
  if (k == 1) {
    // With k = 1 one leaf in eight is a constant on average. Both value and var are filled in, and
    // op decides which one is read.
    n->op = (rng() % 8 == 0) ? Op::constant : Op::var;
    n->value = rng() % 2;
    n->var = std::uniform_int_distribution<int>(0, vars - 1)(rng);
    return n;
  }
  // k runs from 2 to 11 here and picks one of ten entries. and_ and or_ are listed twice, so they
  // come up twice as often as the others.
  static const Op ops[] = {Op::not_, Op::and_, Op::or_, Op::xor_, Op::impl, Op::ite,
                           Op::and_, Op::or_,  Op::exist, Op::forall};
  n->op = ops[(k - 2) % 10];
  int arity = n->op == Op::not_ || n->op == Op::exist || n->op == Op::forall ? 1
              : n->op == Op::ite                                             ? 3
                                                                             : 2;
  if (n->op == Op::exist || n->op == Op::forall)
    n->var = std::uniform_int_distribution<int>(0, vars - 1)(rng);
  for (int a = 0; a < arity; ++a) n->args.push_back(random_formula(rng, vars, depth - 1));
  return n;
}

// Truth table: bit x of the result is the value under assignment x (bit i of
// x is variable i).
using Table = std::vector<bool>;

// vars must exceed every variable index in the formula, since the quantifier case reads rows with
// that bit set. Tables of all arguments have the same 2^vars rows, so they combine row by row.
inline Table truth_table(Node const& n, int vars) {
  size_t rows = size_t(1) << vars;
  Table t(rows);
  std::vector<Table> a;
  for (auto const& arg : n.args) a.push_back(truth_table(*arg, vars));
  for (size_t x = 0; x < rows; ++x) {
    switch (n.op) {
      case Op::var: t[x] = (x >> n.var) & 1; break;
      case Op::constant: t[x] = n.value; break;
      case Op::not_: t[x] = !a[0][x]; break;
      case Op::and_: t[x] = a[0][x] && a[1][x]; break;
      case Op::or_: t[x] = a[0][x] || a[1][x]; break;
      case Op::xor_: t[x] = a[0][x] != a[1][x]; break;
      case Op::impl: t[x] = !a[0][x] || a[1][x]; break;
      case Op::ite: t[x] = a[0][x] ? a[1][x] : a[2][x]; break;
      case Op::exist:
      case Op::forall: {
        // The two rows differ from x in the quantified bit at most. With var = 1 and x = 5, lo is
        // row 5 and hi is row 7.
        bool lo = a[0][x & ~(size_t(1) << n.var)];
        bool hi = a[0][x | (size_t(1) << n.var)];
        t[x] = n.op == Op::exist ? (lo || hi) : (lo && hi);
        break;
      }
    }
  }
  return t;
}

// Builds the formula with any library through a small adapter.
template <typename Lib>
typename Lib::Bdd build(Lib& lib, Node const& n) {
  std::vector<typename Lib::Bdd> a;
  for (auto const& arg : n.args) a.push_back(build(lib, *arg));
  switch (n.op) {
    case Op::var: return lib.var(n.var);
    case Op::constant: return n.value ? lib.one() : lib.zero();
    case Op::not_: return lib.not_(a[0]);
    case Op::and_: return lib.and_(a[0], a[1]);
    case Op::or_: return lib.or_(a[0], a[1]);
    case Op::xor_: return lib.xor_(a[0], a[1]);
    case Op::impl: return lib.impl(a[0], a[1]);
    case Op::ite: return lib.ite(a[0], a[1], a[2]);
    case Op::exist: return lib.exist(n.var, a[0]);
    case Op::forall: return lib.forall(n.var, a[0]);
  }
  return lib.zero();
}

}  // namespace formula

#endif
