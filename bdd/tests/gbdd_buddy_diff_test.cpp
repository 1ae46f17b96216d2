// The same random formulas built in this library and in BuDDy, an
// established package, with the same variable order: model counts, node
// counts without complement edges, truth tables and the results of the
// quantifiers, cofactors, constrain and vector composition must agree.
#include <bdd.h>
#include <gtest/gtest.h>

#include <random>

#include "../src/gbdd_manager.h"
#include "gbdd_test_util.h"

namespace {

// Gives BuDDy the interface that formula::build expects, so that one formula can drive both
// libraries.
struct BuddyLib {
  using Bdd = ::bdd;
  Bdd var(int i) { return bdd_ithvar(i); }
  Bdd one() { return bddtrue; }
  Bdd zero() { return bddfalse; }
  Bdd not_(Bdd const& a) { return !a; }
  Bdd and_(Bdd const& a, Bdd const& b) { return a & b; }
  Bdd or_(Bdd const& a, Bdd const& b) { return a | b; }
  Bdd xor_(Bdd const& a, Bdd const& b) { return a ^ b; }
  // BuDDy overloads >> as implication.
  Bdd impl(Bdd const& a, Bdd const& b) { return a >> b; }
  Bdd ite(Bdd const& f, Bdd const& g, Bdd const& h) { return bdd_ite(f, g, h); }
  // BuDDy takes the quantified variables as a conjunction of them; a single variable is already
  // such a set.
  Bdd exist(int v, Bdd const& f) { return bdd_exist(f, bdd_ithvar(v)); }
  Bdd forall(int v, Bdd const& f) { return bdd_forall(f, bdd_ithvar(v)); }
};

// Follows one path for each assignment x, with bit i of x as variable i. This is the row order of
// formula::truth_table, so the tables can be compared directly.
formula::Table buddy_table(::bdd f, int vars) {
  formula::Table t(size_t(1) << vars);
  for (size_t x = 0; x < t.size(); ++x) {
    ::bdd r = f;
    while (r != bddtrue && r != bddfalse) r = ((x >> bdd_var(r)) & 1) ? bdd_high(r) : bdd_low(r);
    t[x] = r == bddtrue;
  }
  return t;
}

struct Pair {
  GBdd ours;
  ::bdd theirs;
};

class BuddyDifferential : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // BuDDy keeps global state, so it is set up once for the whole suite, before any diagram is
    // built.
    bdd_init(200000, 20000);
    bdd_setvarnum(kMaxVars);
    bdd_gbc_hook(nullptr);  // no collection messages
  }
  static void TearDownTestSuite() { bdd_done(); }
  static constexpr int kMaxVars = 16;

  // Compares two diagrams of the same function, counting mismatches.
  void compare(Pair const& p, int vars, bool tables, char const* what) {
    // Both counts range over all 16 variables, even when the formula uses fewer, because
    // bdd_satcount counts over every declared variable. They are at most 65536, which a double
    // holds exactly, so they can be compared with !=.
    double ours = sat_count(p.ours, kMaxVars);
    double theirs = bdd_satcount(p.theirs);
    if (ours != theirs) ++mismatches, ADD_FAILURE() << what << ": count " << ours << " vs " << theirs;
    // BuDDy has no complement edges, so its node count corresponds to unsigned_size and not to
    // size.
    int n_ours = p.ours.unsigned_size(), n_theirs = bdd_nodecount(p.theirs);
    if (n_ours != n_theirs)
      ++mismatches, ADD_FAILURE() << what << ": nodes " << n_ours << " vs " << n_theirs;
    if (tables && table_of(p.ours, vars) != buddy_table(p.theirs, vars))
      ++mismatches, ADD_FAILURE() << what << ": truth tables differ";
  }

  int mismatches = 0;

  // Exit status 0 when everything agreed and collections did happen.
  int run_under_collection() {
    GBdd::init_module(16);
    std::mt19937 rng(31);
    OurLib ours;
    BuddyLib theirs;
    // These pairs stay alive through all rounds, so the collections in between must leave their
    // diagrams intact; the loop at the end compares them again.
    std::vector<Pair> kept;
    for (int round = 0; round < 150; ++round) {
      formula::Ptr p = formula::random_formula(rng, kMaxVars, 6);
      Pair f{formula::build(ours, *p), formula::build(theirs, *p)};
      compare(f, kMaxVars, false, "formula");
      kept.push_back(f);
      // The pick may be f itself, whose xor with f is false. The reference stays valid because
      // kept grows only in the next round.
      Pair& old = kept[rng() % kept.size()];
      compare({old.ours.bdd_xor(f.ours), old.theirs ^ f.theirs}, kMaxVars, false, "xor");
    }
    for (Pair const& k : kept) compare(k, kMaxVars, false, "kept");
    // The generation test makes the run fail if fewer than 101 collections took place, since the
    // agreement would then say little about collection.
    return mismatches == 0 && gbdd_generation() > 100 ? 0 : 1;
  }
};

// Cubes of both libraries over a chosen set of variables.
Pair cube_of(std::vector<int> const& vars) {
  // An empty list leaves both cubes true, and quantifying over them changes nothing.
  Pair c{GBdd::true_gbdd(), bddtrue};
  for (int v : vars) {
    c.ours = c.ours.bdd_and(GBdd::var(v));
    c.theirs = c.theirs & bdd_ithvar(v);
  }
  return c;
}

}  // namespace

TEST_F(BuddyDifferential, RandomFormulasOnFewVariables) {
  std::mt19937 rng(2024);
  OurLib ours;
  BuddyLib theirs;
  for (int round = 0; round < 300; ++round) {
    // vars cycles through 3 to 10 and the depth through 3 to 7. Their periods, 8 and 5, have no
    // common factor, so all 40 combinations occur within the first 40 rounds.
    int vars = 3 + round % 8;  // 3 to 10: full truth tables
    formula::Ptr p = formula::random_formula(rng, vars, 3 + round % 5);
    Pair f{formula::build(ours, *p), formula::build(theirs, *p)};
    compare(f, vars, true, "formula");
    // Checks our diagram against the table computed without any BDD library, so an error common to
    // both libraries would still show.
    EXPECT_EQ(table_of(f.ours, vars), formula::truth_table(*p, vars));
  }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(BuddyDifferential, RandomFormulasOnManyVariables) {
  std::mt19937 rng(99);
  OurLib ours;
  BuddyLib theirs;
  for (int round = 0; round < 200; ++round) {
    formula::Ptr p = formula::random_formula(rng, kMaxVars, 7);
    formula::Ptr q = formula::random_formula(rng, kMaxVars, 7);
    Pair f{formula::build(ours, *p), formula::build(theirs, *p)};
    Pair g{formula::build(ours, *q), formula::build(theirs, *q)};
    // Truth tables are left out for 16 variables; these comparisons rest on model counts and node
    // counts.
    compare(f, kMaxVars, false, "f");
    compare({f.ours.bdd_and(g.ours), f.theirs & g.theirs}, kMaxVars, false, "and");
    compare({f.ours.bdd_xor(g.ours), f.theirs ^ g.theirs}, kMaxVars, false, "xor");
    // The ! applies to the result of bdd_or, so the last operand is the same not (g or f) as on
    // the BuDDy side.
    compare({f.ours.ite(g.ours, !g.ours.bdd_or(f.ours)), bdd_ite(f.theirs, g.theirs, !(g.theirs | f.theirs))},
            kMaxVars, false, "ite");

    // Each variable is picked with a chance of about one in three; the set may be empty.
    std::vector<int> picked;
    for (int v = 0; v < kMaxVars; ++v)
      if (rng() % 3 == 0) picked.push_back(v);
    Pair cube = cube_of(picked);
    compare({GBdd::exist(cube.ours, f.ours), bdd_exist(f.theirs, cube.theirs)}, kMaxVars, false,
            "exist cube");
    compare({cube.ours.forall(f.ours), bdd_forall(f.theirs, cube.theirs)}, kMaxVars, false,
            "forall cube");
    int v = static_cast<int>(rng() % kMaxVars);
    // Restricting by the positive literal v in BuDDy fixes v to true, which is the positive
    // cofactor.
    compare({f.ours.pos_cofactor(v), bdd_restrict(f.theirs, bdd_ithvar(v))}, kMaxVars, false,
            "cofactor");
    // exist_x2max names just the first index, so BuDDy gets the cube of all variables from v to 15
    // for the same set.
    compare({GBdd::exist_x2max(v, f.ours),
             bdd_exist(f.theirs, cube_of([&] {
                         std::vector<int> up;
                         for (int k = v; k < kMaxVars; ++k) up.push_back(k);
                         return up;
                       }()).theirs)},
            kMaxVars, false, "exist from index");
    // Constraining by false is reported as an error on our side, so that case is skipped.
    if (!g.ours.is_false())
      compare({f.ours.constrain(g.ours), bdd_constrain(f.theirs, g.theirs)}, kMaxVars, false,
              "constrain");
    // The tests that build nothing are checked against BuDDy building the whole result and
    // comparing it with a constant.
    EXPECT_EQ(f.ours.test_impl(g.ours), (f.theirs >> g.theirs) == bddtrue);
    EXPECT_EQ(f.ours.test_and(g.ours), (f.theirs & g.theirs) != bddfalse);
  }
  EXPECT_EQ(mismatches, 0);
}

// The same comparison while our memory is tiny, so that nearly every
// allocation collects and pages are added one by one. A fresh process.
TEST_F(BuddyDifferential, RandomFormulasUnderCollection) {
  // The threadsafe style runs the test binary again for the child, so init_module takes effect in
  // a process where no earlier test has used the library. Set-up of the suite runs there too,
  // which gives the child an initialised BuDDy.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The outcome reaches the parent through the exit status alone.
  EXPECT_EXIT(exit(run_under_collection()), testing::ExitedWithCode(0), "");
}

// Substituting every variable by a function at once, as the compiler's
// precondition does through if-then-else, against BuDDy's vector composition.
TEST_F(BuddyDifferential, VectorComposition) {
  std::mt19937 rng(5);
  OurLib ours;
  BuddyLib theirs;
  const int state = 8;  // variables 0..7 are substituted by functions of 0..15
  for (int round = 0; round < 40; ++round) {
    std::vector<GBdd> defs;
    // The pairs collect one substitution for each of the variables 0 to 7; bdd_veccompose applies
    // them all at once.
    bddPair* pairs = bdd_newpair();
    for (int v = 0; v < state; ++v) {
      formula::Ptr d = formula::random_formula(rng, kMaxVars, 4);
      defs.push_back(formula::build(ours, *d));
      bdd_setbddpair(pairs, v, formula::build(theirs, *d));
    }
    // The target uses variables 0 to 7 only, so f.index() below stays within defs.
    formula::Ptr t = formula::random_formula(rng, state, 8);
    Pair target{formula::build(ours, *t), formula::build(theirs, *t)};
    // The memoised results depend on this round's defs, so each round has a mark of its own. They
    // go to unary slot 1, apart from slot 0, which support, shift and rename use.
    int mark = 1000 + round;
    std::function<GBdd(GBdd const&)> pre = [&](GBdd const& f) -> GBdd {
      if (f.is_leaf()) return f;
      GBdd r = f.get_unary_res(1, mark);
      if (!r.is_null()) return r;
      GBdd hi = pre(f.high());
      GBdd lo = pre(f.low());
      // Choosing between the substituted sides by the new function replaces the variable. For x0
      // and x1 this gives d1 for the high side and false for the low one, then d0 and d1. The
      // functions in defs are not walked again, so the variables they contain are not substituted
      // a second time.
      r = defs[f.index()].ite(hi, lo);
      f.set_unary_res(1, mark, r);
      (!f).set_unary_res(1, mark, !r);
      return r;
    };
    compare({pre(target.ours), bdd_veccompose(target.theirs, pairs)}, kMaxVars, false,
            "composition");
    bdd_freepair(pairs);
  }
  EXPECT_EQ(mismatches, 0);
}
