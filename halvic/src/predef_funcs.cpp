// The predefined functions of the calculator.
#include <cstdio>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bdd_interpret.h"

namespace halvic {

namespace {

// Wraps diagram operations as functions of one signature, an operand count and an array, and lists
// them in a table with their names and arities. eval_call compares the count with a fixed arity
// and returns null itself when an operand is null, so the wrappers index the array and use its
// handles without testing them again. An operand that a function refuses gives the null handle
// back. The yes-or-no tests answer with the constant diagrams, so their results can be operands in
// turn.
GBdd bool_diagram(int b) { return b ? GBdd::true_gbdd() : GBdd::false_gbdd(); }

GBdd predef_ite(int, GBdd* x) { return x[0].ite(x[1], x[2]); }
GBdd predef_compare(int, GBdd* x) { return bool_diagram(x[0] == x[1]); }
GBdd predef_implies(int, GBdd* x) { return bool_diagram(x[0].test_impl(x[1])); }
GBdd predef_cuts(int, GBdd* x) { return bool_diagram(x[0].test_and(x[1])); }

GBdd predef_restrict(int, GBdd* x) {
  // A false second operand leaves no point where the result has to agree with the first, so it is
  // refused before the library is called.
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
// One walk over the pairs of subdiagrams, each pair solved once, on a stack
// of its own: diagrams may have as many levels as variables.
GBdd upcons(GBdd const& f, GBdd const& g) {
  if (f.is_null() || g.is_null()) return GBdd::null();
  struct PairHash {
    size_t operator()(std::pair<void*, void*> const& p) const {
      return std::hash<void*>()(p.first) * 31 + std::hash<void*>()(p.second);
    }
  };
  std::unordered_map<std::pair<void*, void*>, GBdd, PairHash> solved;
  struct Pair {
    GBdd f, g;
    int m;
    int stage;  // 0: new, 1: high pair solved, 2: both solved
  };
  // Each finished pair leaves exactly one entry on results. For f = a or b and g = a, with a above
  // b, the high pair (true, true) gives true, the low pair (b, false) gives not b, and the node
  // joining them is a or not b.
  std::vector<Pair> pending{{f, g, 0, 0}};
  std::vector<GBdd> results;
  while (!pending.empty()) {
    Pair& p = pending.back();
    if (p.stage == 0) {
      GBdd const& pf = p.f;
      GBdd const& pg = p.g;
      GBdd r;
      bool known = true;
      // A constant f stays the same under any constraint, so g must be that same constant, and
      // then the largest answer is true.
      if (pf == GBdd::true_gbdd()) {
        r = pg == GBdd::true_gbdd() ? GBdd::true_gbdd() : GBdd::null();
      } else if (pf == GBdd::false_gbdd()) {
        r = pg == GBdd::false_gbdd() ? GBdd::true_gbdd() : GBdd::null();
      } else if (pg == GBdd::true_gbdd()) {
        r = pf;
      } else if (pg == GBdd::false_gbdd()) {
        r = !pf;
      } else {
        // Both diagrams have a top variable from here on. Null answers are stored too, so the
        // iterator, not the value, tells whether a pair is solved.
        auto found = solved.find({pf.value(), pg.value()});
        if (found != solved.end()) {
          r = found->second;
        } else {
          known = false;
        }
      }
      if (known) {
        results.push_back(r);
        pending.pop_back();
        continue;
      }
      // The lower index is the upper variable. With indices 2 and 5, m is 2, and the diagram at 5
      // stands whole for both of its branches.
      p.m = pf.index() < pg.index() ? pf.index() : pg.index();
      // Set before the push, which may move the vector's storage and leave p, pf and pg dangling.
      p.stage = 1;
      GBdd f1 = pf.index() == p.m ? pf.high() : pf;
      GBdd g1 = pg.index() == p.m ? pg.high() : pg;
      pending.push_back({f1, g1, 0, 0});
    } else if (p.stage == 1 && results.back().is_null()) {
      // Null whatever the low pair gives: the high pair's null is the result.
      solved.emplace(std::make_pair(p.f.value(), p.g.value()), GBdd::null());
      pending.pop_back();
    } else if (p.stage == 1) {
      p.stage = 2;
      GBdd f0 = p.f.index() == p.m ? p.f.low() : p.f;
      GBdd g0 = p.g.index() == p.m ? p.g.low() : p.g;
      pending.push_back({f0, g0, 0, 0});
    } else {
      // The low result was pushed last, so it comes off first. The high one cannot be null here,
      // since stage 1 ends such a pair.
      GBdd l = results.back();
      results.pop_back();
      GBdd h = results.back();
      results.pop_back();
      GBdd r = l.is_null() ? GBdd::null() : GBdd::make_node(p.m, h, l);
      solved.emplace(std::make_pair(p.f.value(), p.g.value()), r);
      pending.pop_back();
      results.push_back(r);
    }
  }
  return results.back();
}

GBdd predef_upcons(int, GBdd* x) { return upcons(x[0], x[1]); }
GBdd predef_supp(int, GBdd* x) { return x[0].support(); }

GBdd predef_root(int n, GBdd* x) {
  // The arity of -1 skips the count check in eval_call, so an empty array can arrive and x[0] must
  // not be read.
  if (n == 0) {
    std::printf("at least 1 operand is expected for 'root'\n");
    return GBdd::null();
  }
  int m = x[0].index();
  // Keeps the lowest index, the topmost variable among the operands: indices 4, 2 and 7 give
  // variable 2.
  for (int i = 1; i < n; ++i) {
    if (x[i].index() < m) m = x[i].index();
  }
  if (m == 0x7fffffff) return GBdd::null();
  return GBdd::var(m);
}

// A constant has no root to decompose on (the library refuses it), so it
// yields null, as "root" does.
GBdd predef_high(int, GBdd* x) {
  if (!x[0].is_leaf()) return x[0].high();
  std::fprintf(stderr, "high of a constant is null: it has no variable\n");
  return GBdd::null();
}

GBdd predef_low(int, GBdd* x) {
  if (!x[0].is_leaf()) return x[0].low();
  std::fprintf(stderr, "low of a constant is null: it has no variable\n");
  return GBdd::null();
}

}  // namespace

// Each arity must cover the highest operand its function reads: predef_ite uses x[2], hence 3.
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
