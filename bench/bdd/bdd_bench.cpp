// Runs the same workloads through this library (GBdd) and through BuDDy in
// one process, and prints per workload both times, the ratio ours/BuDDy, the
// peak number of nodes in use and the results, which must agree.
//
//   bdd_bench [quick] [only=PREFIX] [reps=N]
//     "quick" runs the smaller sizes only; "only=" the workloads whose name
//     begins with PREFIX; "reps=" runs each N times and keeps the best times;
//     "lib=ours" or "lib=buddy" runs one library alone, for profiling.
#include <bdd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../../bdd/src/gbdd_manager.h"
#include "bdd/gbdd.h"

namespace {

// ----------------------------------------------------------------- adapters

struct Ours {
  using Bdd = GBdd;
  static char const* name() { return "GBdd"; }
  static Bdd var(int i) { return GBdd::var(i); }
  static Bdd one() { return GBdd::true_gbdd(); }
  static Bdd zero() { return GBdd::false_gbdd(); }
  static Bdd not_(Bdd const& a) { return !a; }
  static Bdd and_(Bdd const& a, Bdd const& b) { return a.bdd_and(b); }
  static Bdd or_(Bdd const& a, Bdd const& b) { return a.bdd_or(b); }
  static Bdd xor_(Bdd const& a, Bdd const& b) { return a.bdd_xor(b); }
  static Bdd ite(Bdd const& f, Bdd const& g, Bdd const& h) { return f.ite(g, h); }
  static Bdd exist(Bdd const& cube, Bdd const& f) { return GBdd::exist(cube, f); }
  static int nodes(Bdd const& f) { return f.unsigned_size(); }
  static bool is_false(Bdd const& f) { return f.is_false(); }

  // Memoised in the nodes' mark slots, as a client of the library would.
  static double sat_count(Bdd const& f, int vars) {
    int mark = GBdd::new_mark();
    std::function<double(GBdd const&)> below = [&](GBdd const& g) -> double {
      if (g.is_true()) return 1;
      if (g.is_false()) return 0;
      long long memo = g.get_mark(mark);
      double r;
      if (memo) {
        memcpy(&r, &memo, sizeof r);
        return r;
      }
      auto level = [&](GBdd const& h) { return h.is_leaf() ? vars : h.index(); };
      GBdd hi = g.high(), lo = g.low();
      r = below(hi) * pow2(level(hi) - g.index() - 1) + below(lo) * pow2(level(lo) - g.index() - 1);
      memcpy(&memo, &r, sizeof r);
      g.put_mark(mark, memo);
      return r;
    };
    return below(f) * pow2(f.is_leaf() ? vars : f.index());
  }
  static double pow2(int k) { return std::ldexp(1.0, k); }

  // Simultaneous substitution of variable i by defs[i] (null: kept), walked
  // once with a memo in the client's unary slot, as the compiler's
  // precondition computer does.
  struct Composer {
    std::vector<GBdd> defs;
    int mark;
    GBdd operator()(GBdd const& f) {
      if (f.is_leaf()) return f;
      GBdd r = f.get_unary_res(1, mark);
      if (!r.is_null()) return r;
      GBdd hi = (*this)(f.high());
      GBdd lo = (*this)(f.low());
      GBdd const& d = defs[f.index()];
      r = (d.is_null() ? GBdd::var(f.index()) : d).ite(hi, lo);
      f.set_unary_res(1, mark, r);
      (!f).set_unary_res(1, mark, !r);
      return r;
    }
  };
  static int next_mark;
  static Composer composer(std::vector<GBdd> const& defs) { return Composer{defs, next_mark++}; }

  static void reset_peak() { gbdd_manager.peak_in_use = gbdd_manager.in_use; }
  static int collections() { return gbdd_generation(); }
  static long long peak() { return gbdd_peak_nodes(); }
};
int Ours::next_mark = 1 << 20;

long long buddy_peak = 0;
int buddy_collections = 0;
void buddy_gc_hook(int pre, bddGbcStat* s) {
  if (pre) ++buddy_collections;
  if (pre && s->nodes - s->freenodes > buddy_peak) buddy_peak = s->nodes - s->freenodes;
}

struct Buddy {
  using Bdd = ::bdd;
  static char const* name() { return "BuDDy"; }
  static Bdd var(int i) { return bdd_ithvar(i); }
  static Bdd one() { return bddtrue; }
  static Bdd zero() { return bddfalse; }
  static Bdd not_(Bdd const& a) { return !a; }
  static Bdd and_(Bdd const& a, Bdd const& b) { return a & b; }
  static Bdd or_(Bdd const& a, Bdd const& b) { return a | b; }
  static Bdd xor_(Bdd const& a, Bdd const& b) { return a ^ b; }
  static Bdd ite(Bdd const& f, Bdd const& g, Bdd const& h) { return bdd_ite(f, g, h); }
  static Bdd exist(Bdd const& cube, Bdd const& f) { return bdd_exist(f, cube); }
  static int nodes(Bdd const& f) { return bdd_nodecount(f); }
  static bool is_false(Bdd const& f) { return f == bddfalse; }
  // BuDDy counts over all its declared variables.
  static double sat_count(Bdd const& f, int vars) {
    return bdd_satcount(f) / Ours::pow2(bdd_varnum() - vars);
  }
  struct Composer {
    bddPair* pairs;
    Bdd operator()(Bdd const& f) { return bdd_veccompose(f, pairs); }
  };
  static Composer composer(std::vector<Bdd> const& defs) {
    bddPair* p = bdd_newpair();
    for (size_t i = 0; i < defs.size(); ++i) bdd_setbddpair(p, static_cast<int>(i), defs[i]);
    return Composer{p};
  }
  static void reset_peak() { buddy_peak = bdd_getnodenum(); }
  static int collections() { return buddy_collections; }
  static long long peak() {
    if (bdd_getnodenum() > buddy_peak) buddy_peak = bdd_getnodenum();
    return buddy_peak;
  }
};

// ---------------------------------------------------------------- workloads

// The clock of the workload running; its result is computed after it stops.
std::chrono::steady_clock::time_point clock_stopped;
void stop_clock() { clock_stopped = std::chrono::steady_clock::now(); }

// Each workload returns its result as text: counts and node counts.
template <typename L>
std::string queens(int n) {
  using B = typename L::Bdd;
  auto x = [n](int i, int j) { return L::var(i * n + j); };
  B q = L::one();
  for (int i = 0; i < n; ++i) {
    B row = L::zero();
    for (int j = 0; j < n; ++j) row = L::or_(row, x(i, j));
    q = L::and_(q, row);
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      B none = L::one();
      for (int k = 0; k < n; ++k) {
        if (k != j) none = L::and_(none, L::not_(x(i, k)));
        if (k != i) none = L::and_(none, L::not_(x(k, j)));
        int d = k - i;
        if (d != 0 && j + d >= 0 && j + d < n) none = L::and_(none, L::not_(x(k, j + d)));
        if (d != 0 && j - d >= 0 && j - d < n) none = L::and_(none, L::not_(x(k, j - d)));
      }
      q = L::and_(q, L::or_(L::not_(x(i, j)), none));
    }
  stop_clock();
  char text[96];
  snprintf(text, sizeof text, "%.0f solutions, %d nodes", L::sat_count(q, n * n), L::nodes(q));
  return text;
}

// The conjunction, clause after clause, of a random 3-CNF over n variables
// with m clauses of three distinct variables (a fixed generator, so both
// libraries get the same formula).
template <typename L>
std::string cnf3(int n, int m) {
  using B = typename L::Bdd;
  unsigned long long state = 0x9E3779B97F4A7C15ull;
  auto next = [&state](int bound) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((state >> 33) % static_cast<unsigned long long>(bound));
  };
  B f = L::one();
  for (int c = 0; c < m; ++c) {
    int v[3];
    for (int k = 0; k < 3; ++k) {
      bool fresh;
      do {
        v[k] = next(n);
        fresh = true;
        for (int j = 0; j < k; ++j) fresh = fresh && v[j] != v[k];
      } while (!fresh);
    }
    B clause = L::zero();
    for (int k = 0; k < 3; ++k) clause = L::or_(clause, next(2) ? L::var(v[k]) : L::not_(L::var(v[k])));
    f = L::and_(f, clause);
  }
  stop_clock();
  char text[96];
  snprintf(text, sizeof text, "%.0f models, %d nodes", L::sat_count(f, n), L::nodes(f));
  return text;
}

// Sum bits of a + b and the carry out; a_i and b_i are variables ia(i), ib(i).
template <typename L>
std::vector<typename L::Bdd> adder(int n, std::function<int(int)> ia, std::function<int(int)> ib) {
  using B = typename L::Bdd;
  std::vector<B> out;
  B carry = L::zero();
  for (int i = 0; i < n; ++i) {
    B a = L::var(ia(i)), b = L::var(ib(i));
    B axb = L::xor_(a, b);
    out.push_back(L::xor_(axb, carry));
    carry = L::or_(L::and_(a, b), L::and_(axb, carry));
  }
  out.push_back(carry);
  return out;
}

template <typename L>
std::string adder_result(std::vector<typename L::Bdd> const& out, int vars) {
  stop_clock();
  long long nodes = 0;
  double count = 0;
  for (auto const& f : out) nodes += L::nodes(f), count += L::sat_count(f, vars);
  char text[96];
  snprintf(text, sizeof text, "%lld nodes, %.0f models", nodes, count);
  return text;
}

template <typename L>
std::string adder_interleaved(int n) {
  return adder_result<L>(adder<L>(n, [](int i) { return 2 * i; }, [](int i) { return 2 * i + 1; }),
                         2 * n);
}

template <typename L>
std::string adder_separated(int n) {
  return adder_result<L>(adder<L>(n, [](int i) { return i; }, [n](int i) { return n + i; }), 2 * n);
}

// Bit n-1 of the product of two n-bit numbers, by shift and add.
template <typename L>
std::string multiplier_middle(int n) {
  using B = typename L::Bdd;
  std::vector<B> acc(n, L::zero());
  for (int j = 0; j < n; ++j) {
    B bj = L::var(2 * j + 1);
    B carry = L::zero();
    for (int k = j; k < n; ++k) {
      B p = L::and_(L::var(2 * (k - j)), bj);
      B s = L::xor_(acc[k], p);
      B next = L::or_(L::and_(acc[k], p), L::and_(s, carry));
      acc[k] = L::xor_(s, carry);
      carry = next;
    }
  }
  stop_clock();
  char text[96];
  snprintf(text, sizeof text, "%d nodes, %.0f models", L::nodes(acc[n - 1]),
           L::sat_count(acc[n - 1], 2 * n));
  return text;
}

// The relation z = a + b (mod 2^n), order a_i b_i z_i, with half of the
// adder's inputs quantified away: a_i for odd i, b_i for even i.
template <typename L>
std::string adder_exist(int n) {
  using B = typename L::Bdd;
  std::vector<B> sum = adder<L>(n, [](int i) { return 3 * i; }, [](int i) { return 3 * i + 1; });
  B relation = L::one();
  B cube = L::one();
  for (int i = 0; i < n; ++i) {
    relation = L::and_(relation, L::not_(L::xor_(L::var(3 * i + 2), sum[i])));
    cube = L::and_(cube, L::var(i % 2 ? 3 * i : 3 * i + 1));
  }
  // Also bound the quantified inputs by a comparison with the kept ones,
  // so that the result is not the constant true.
  B less = L::zero();
  for (int i = 0; i < n; ++i) {
    B a = L::var(3 * i), b = L::var(3 * i + 1);
    less = L::or_(L::and_(L::not_(a), b), L::and_(L::not_(L::xor_(a, b)), less));
  }
  B e = L::exist(cube, L::and_(relation, less));
  stop_clock();
  char text[96];
  snprintf(text, sizeof text, "%d nodes, %.0f models", L::nodes(e), L::sat_count(e, 3 * n));
  return text;
}

// Backward reachability of a counter x := x + c (c an input vector): the
// precondition of a set is the set with every state variable replaced by its
// next-state function, then the inputs are quantified away.
template <typename L>
std::string composition(int n, int steps) {
  using B = typename L::Bdd;
  std::vector<B> next = adder<L>(n, [](int i) { return 2 * i; }, [](int i) { return 2 * i + 1; });
  std::vector<B> defs(2 * n);
  B inputs = L::one();
  for (int i = 0; i < n; ++i) {
    defs[2 * i] = next[i];
    defs[2 * i + 1] = L::var(2 * i + 1);
    inputs = L::and_(inputs, L::var(2 * i + 1));
  }
  // Inputs bounded: only the low half of c may be set; the target is one
  // state.
  B bound = L::one();
  for (int i = n / 2; i < n; ++i) bound = L::and_(bound, L::not_(L::var(2 * i + 1)));
  B target = L::one();
  for (int i = 0; i < n; ++i)
    target = L::and_(target, (i % 3 == 0) ? L::var(2 * i) : L::not_(L::var(2 * i)));
  auto pre = L::composer(defs);
  B reached = target;
  B frontier = target;
  for (int s = 0; s < steps && !L::is_false(frontier); ++s) {
    B p = L::exist(inputs, L::and_(pre(frontier), bound));
    frontier = L::and_(p, L::not_(reached));
    reached = L::or_(reached, p);
  }
  stop_clock();
  char text[96];
  snprintf(text, sizeof text, "%d nodes, %.0f states", L::nodes(reached),
           L::sat_count(L::exist(inputs, reached), 2 * n) / Ours::pow2(n));
  return text;
}

// ------------------------------------------------------------------ driver

struct Timed {
  double ms;
  long long peak;
  std::string result;
  int collections;
};

template <typename L>
Timed run(std::function<std::string()> const& work) {
  L::reset_peak();
  int collections = L::collections();
  auto start = std::chrono::steady_clock::now();
  std::string result = work();
  auto end = clock_stopped;
  return {std::chrono::duration<double, std::milli>(end - start).count(), L::peak(), result,
          L::collections() - collections};
}

int mismatches = 0;
double log_ratio_sum = 0;
int ratio_count = 0;

void report(char const* name, Timed const& ours, Timed const& theirs) {
  bool same = ours.result == theirs.result;
  if (!same) ++mismatches;
  double ratio = theirs.ms > 0 ? ours.ms / theirs.ms : 0;
  if (theirs.ms > 0 && ours.ms > 0) log_ratio_sum += std::log(ratio), ++ratio_count;
  printf("%-28s %10.1f %10.1f %7.2f %11lld %11lld %5d %5d  %s%s%s\n", name, ours.ms, theirs.ms,
         ratio, ours.peak, theirs.peak, ours.collections, theirs.collections, ours.result.c_str(),
         same ? "" : "  MISMATCH: BuDDy ", same ? "" : theirs.result.c_str());
  fflush(stdout);
}

char const* only = nullptr;
char const* single = nullptr;  // "ours" or "buddy": profile one library alone
int repetitions = 1;

void bench(char const* label, std::function<std::string()> ours,
           std::function<std::string()> theirs) {
  if (only && strncmp(label, only, strlen(only)) != 0) return;
  // Collect first, so that the peak counts this workload's nodes only.
  Timed best_ours{0, 0, "", 0}, best_theirs{0, 0, "", 0};
  for (int r = 0; r < repetitions; ++r) {
    GBdd::garbage_collect();
    bdd_gbc();
    Timed o = single && strcmp(single, "ours") ? Timed{0, 0, "", 0} : run<Ours>(ours);
    GBdd::garbage_collect();
    bdd_gbc();
    Timed t = single && strcmp(single, "buddy") ? Timed{0, 0, "", 0} : run<Buddy>(theirs);
    if (r == 0 || o.ms < best_ours.ms) best_ours = o;
    if (r == 0 || t.ms < best_theirs.ms) best_theirs = t;
  }
  report(label, best_ours, best_theirs);
}

}  // namespace

int const CNF3_CLAUSES = 150;

// Both libraries start with room for one page of ours (BuDDy: at least
// 2^18 nodes) and grow by as much.
void start_libraries(int page) {
  GBdd::init_module(page);
  int buddy_nodes = page > (1 << 18) ? page : 1 << 18;
  bdd_init(buddy_nodes, 1 << 16);
  bdd_setmaxincrease(buddy_nodes);
  bdd_setcacheratio(4);
  bdd_setvarnum(400);
  bdd_gbc_hook(buddy_gc_hook);
  // Our first node allocates the first page; BuDDy allocated its table in
  // bdd_init. Neither is timed.
  GBdd::var(0);
}

void report_means() {
  if (ratio_count)
    printf("geometric mean of the ratios: %.2f\n", std::exp(log_ratio_sum / ratio_count));
  printf("%d mismatch%s\n", mismatches, mismatches == 1 ? "" : "es");
}

int main(int argc, char** argv) {
  bool quick = false;
  for (int k = 1; k < argc; ++k) {
    if (strcmp(argv[k], "quick") == 0) quick = true;
    if (strncmp(argv[k], "only=", 5) == 0) only = argv[k] + 5;
    if (strncmp(argv[k], "lib=", 4) == 0) single = argv[k] + 4;
    if (strncmp(argv[k], "reps=", 5) == 0) repetitions = atoi(argv[k] + 5) > 0 ? atoi(argv[k] + 5) : 1;
  }
  printf("%-28s %10s %10s %7s %11s %11s %5s %5s  %s\n", "workload", "GBdd ms", "BuDDy ms", "ratio",
         "GBdd peak", "BuDDy peak", "GBdd", "BuDDy", "result");
  printf("%-28s %10s %10s %7s %11s %11s %5s %5s\n", "", "", "", "", "(nodes)", "(nodes)", "gcs",
         "gcs");
  fflush(stdout);
  // Our page size decides how often we collect: the workloads that stress
  // the collector run again in a process of their own per page size, the
  // brannick default (10 K-units) and a large one (1000), against BuDDy
  // set up as below.
  int status = 0;
  for (int page : {10000, 1000000}) {
    pid_t child = fork();
    if (child == 0) {
      start_libraries(page);
      char label[64];
      for (int n : quick ? std::vector<int>{10} : std::vector<int>{10, 11}) {
        snprintf(label, sizeof label, "queens %d page %dK", n, page / 1000);
        bench(label, [n] { return queens<Ours>(n); }, [n] { return queens<Buddy>(n); });
      }
      snprintf(label, sizeof label, "3-CNF 40 page %dK", page / 1000);
      bench(label, [] { return cnf3<Ours>(40, CNF3_CLAUSES); }, [] { return cnf3<Buddy>(40, CNF3_CLAUSES); });
      report_means();
      bdd_done();
      exit(mismatches ? 1 : 0);
    }
    int child_status = 0;
    if (child < 0 || waitpid(child, &child_status, 0) != child || !WIFEXITED(child_status) ||
        WEXITSTATUS(child_status) != 0)
      status = 1;
  }
  start_libraries(1 << 18);

  char label[64];
  for (int n = 8; n <= (quick ? 9 : 11); ++n) {
    snprintf(label, sizeof label, "queens %d", n);
    bench(label, [n] { return queens<Ours>(n); }, [n] { return queens<Buddy>(n); });
  }
  for (int n : {64, 128, 200}) {
    snprintf(label, sizeof label, "adder %d interleaved", n);
    bench(label, [n] { return adder_interleaved<Ours>(n); },
          [n] { return adder_interleaved<Buddy>(n); });
  }
  for (int n : quick ? std::vector<int>{12, 14} : std::vector<int>{14, 16, 18}) {
    snprintf(label, sizeof label, "adder %d separated", n);
    bench(label, [n] { return adder_separated<Ours>(n); },
          [n] { return adder_separated<Buddy>(n); });
  }
  for (int n = 8; n <= (quick ? 10 : 12); ++n) {
    snprintf(label, sizeof label, "multiplier %d middle bit", n);
    bench(label, [n] { return multiplier_middle<Ours>(n); },
          [n] { return multiplier_middle<Buddy>(n); });
  }
  for (int n : quick ? std::vector<int>{16} : std::vector<int>{32, 64}) {
    snprintf(label, sizeof label, "adder %d exist half", n);
    bench(label, [n] { return adder_exist<Ours>(n); }, [n] { return adder_exist<Buddy>(n); });
  }
  for (int n : quick ? std::vector<int>{16} : std::vector<int>{32, 48, 64}) {
    snprintf(label, sizeof label, "composition %d bits", n);
    bench(label, [n] { return composition<Ours>(n, 32); },
          [n] { return composition<Buddy>(n, 32); });
  }
  snprintf(label, sizeof label, "3-CNF 40");
  bench(label, [] { return cnf3<Ours>(40, CNF3_CLAUSES); }, [] { return cnf3<Buddy>(40, CNF3_CLAUSES); });
  report_means();
  bdd_done();
  return mismatches || status ? 1 : 0;
}
