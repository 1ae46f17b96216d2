// The predefined functions of the calculator.
#include <cstdio>

#include "bdd_interpret.h"

namespace halvic {

namespace {

GBdd bool_diagram(int b) { return b ? GBdd::true_gbdd() : GBdd::false_gbdd(); }

GBdd predef_ite(int, GBdd* x) { return x[0].ite(x[1], x[2]); }
GBdd predef_compare(int, GBdd* x) { return bool_diagram(x[0] == x[1]); }
GBdd predef_implies(int, GBdd* x) { return bool_diagram(x[0].test_impl(x[1])); }
GBdd predef_cuts(int, GBdd* x) { return bool_diagram(x[0].test_and(x[1])); }

GBdd predef_restrict(int, GBdd* x) {
  if (x[1] == GBdd::false_gbdd()) {
    std::printf("can't restrict by false() function\n");
    return GBdd::null();
  }
  return x[0].restrict(x[1]);
}

GBdd predef_constrain(int, GBdd* x) {
  if (x[1] == GBdd::false_gbdd()) {
    std::printf("can't constrain by false() function\n");
    return GBdd::null();
  }
  return x[0].constrain(x[1]);
}

GBdd predef_constrain_td(int, GBdd* x) {
  if (x[1] == GBdd::false_gbdd()) {
    std::printf("can't constrain by false() function\n");
    return GBdd::null();
  }
  return x[0].constrain_td(x[1]);
}

// The largest function x such that constrain(f, x) = g, when there is one.
GBdd upcons(GBdd f, GBdd g) {
  if (f.is_null() || g.is_null()) return GBdd::null();
  if (f == GBdd::true_gbdd()) return g == GBdd::true_gbdd() ? GBdd::true_gbdd() : GBdd::null();
  if (f == GBdd::false_gbdd()) return g == GBdd::false_gbdd() ? GBdd::true_gbdd() : GBdd::null();
  if (g == GBdd::true_gbdd()) return f;
  if (g == GBdd::false_gbdd()) return !f;
  int m = f.index() < g.index() ? f.index() : g.index();
  GBdd f1 = f.index() == m ? f.high() : f;
  GBdd f0 = f.index() == m ? f.low() : f;
  GBdd g1 = g.index() == m ? g.high() : g;
  GBdd g0 = g.index() == m ? g.low() : g;
  GBdd h = upcons(f1, g1);
  GBdd l = upcons(f0, g0);
  if (h.is_null() || l.is_null()) return GBdd::null();
  return GBdd::make_node(m, h, l);
}

GBdd predef_upcons(int, GBdd* x) { return upcons(x[0], x[1]); }
GBdd predef_supp(int, GBdd* x) { return x[0].support(); }

GBdd predef_root(int n, GBdd* x) {
  if (n == 0) {
    std::printf("at least 1 operand is expected for 'root'\n");
    return GBdd::null();
  }
  int m = x[0].index();
  for (int i = 1; i < n; ++i) {
    if (x[i].index() < m) m = x[i].index();
  }
  if (m == 0x7fffffff) return GBdd::null();
  return GBdd::var(m);
}

// A constant has no root to decompose on (the library refuses it), so it
// yields null, as "root" does.
GBdd predef_high(int, GBdd* x) { return x[0].is_leaf() ? GBdd::null() : x[0].high(); }
GBdd predef_low(int, GBdd* x) { return x[0].is_leaf() ? GBdd::null() : x[0].low(); }

}  // namespace

PredefRow const PREDEF_FUNCTIONS[] = {
    {"ite", 3, "functionnal if then else", predef_ite},
    {"compare", 2, "tests the equivalence", predef_compare},
    {"implies", 2, "tests the inclusion", predef_implies},
    {"cuts", 2, "tests the intersection", predef_cuts},
    {"restrict", 2, "restrict(f,g) is equivalent to f if g", predef_restrict},
    {"constrain", 2, "constrain(f,g) is equivalent to f if g", predef_constrain},
    {"constrain_td", 2, "constrain_td(f,g) is equivalent to f if g", predef_constrain_td},
    {"upcons", 2, "upper function `x` such that constrain(op1,x) = op2", predef_upcons},
    {"supp", 1, "support", predef_supp},
    {"root", -1, "Shannon decomposition", predef_root},
    {"high", 1, "Shannon decomposition", predef_high},
    {"low", 1, "Shannon decomposition", predef_low},
};

int const NB_PREDEF_FUNCTIONS = sizeof(PREDEF_FUNCTIONS) / sizeof(PREDEF_FUNCTIONS[0]);

}  // namespace halvic
