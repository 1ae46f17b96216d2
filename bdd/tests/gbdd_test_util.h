// Helpers shared by the library's tests: capturing printed text, truth
// tables and model counts of diagrams.
#ifndef BDD_TESTS_GBDD_TEST_UTIL_H
#define BDD_TESTS_GBDD_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bdd/gbdd.h"
#include "formula.h"

// Text that a printer writes on a FILE*.
inline std::string capture(std::function<void(FILE*)> const& print) {
  char* buffer = nullptr;
  size_t length = 0;
  FILE* s = open_memstream(&buffer, &length);
  print(s);
  fclose(s);
  std::string text(buffer, length);
  free(buffer);
  return text;
}

// Text that a printer writes on the standard output.
inline std::string capture_stdout(std::function<void()> const& print) {
  fflush(stdout);
  testing::internal::CaptureStdout();
  print();
  fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// The exact standard-error text of an internal error.
inline std::string internal_error(std::string const& message) {
  return "Internal Error :\n" + message + "\n";
}

namespace test_valuation {
inline unsigned long long& bits() {
  static unsigned long long b = 0;
  return b;
}
inline int value(int i) { return static_cast<int>((bits() >> i) & 1); }
}  // namespace test_valuation

inline formula::Table table_of(GBdd const& f, int vars) {
  formula::Table t(size_t(1) << vars);
  for (size_t x = 0; x < t.size(); ++x) {
    test_valuation::bits() = x;
    t[x] = f.eval_bool(test_valuation::value);
  }
  return t;
}

// Satisfying assignments over variables 0 to vars - 1.
inline double sat_count(GBdd const& f, int vars) {
  std::map<void*, double> memo;
  std::function<double(GBdd const&)> below = [&](GBdd const& g) -> double {
    if (g.is_true()) return 1;
    if (g.is_false()) return 0;
    auto found = memo.find(g.value());
    if (found != memo.end()) return found->second;
    auto level = [&](GBdd const& h) { return h.is_leaf() ? vars : h.index(); };
    GBdd hi = g.high(), lo = g.low();
    double r = below(hi) * double(1ull << (level(hi) - g.index() - 1)) +
               below(lo) * double(1ull << (level(lo) - g.index() - 1));
    memo[g.value()] = r;
    return r;
  };
  int top = f.is_leaf() ? vars : f.index();
  return below(f) * double(1ull << top);
}

// Our library behind the adapter of formula::build.
struct OurLib {
  using Bdd = GBdd;
  Bdd var(int i) { return GBdd::var(i); }
  Bdd one() { return GBdd::true_gbdd(); }
  Bdd zero() { return GBdd::false_gbdd(); }
  Bdd not_(Bdd const& a) { return !a; }
  Bdd and_(Bdd const& a, Bdd const& b) { return a.bdd_and(b); }
  Bdd or_(Bdd const& a, Bdd const& b) { return a.bdd_or(b); }
  Bdd xor_(Bdd const& a, Bdd const& b) { return a.bdd_xor(b); }
  Bdd impl(Bdd const& a, Bdd const& b) { return a.impl(b); }
  Bdd ite(Bdd const& f, Bdd const& g, Bdd const& h) { return f.ite(g, h); }
  Bdd exist(int v, Bdd const& f) { return GBdd::exist(v, f); }
  Bdd forall(int v, Bdd const& f) { return GBdd::forall(v, f); }
};

#endif
