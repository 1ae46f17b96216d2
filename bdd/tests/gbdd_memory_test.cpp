// Node memory, the collector and its roots, and the slot rule.
#include <gtest/gtest.h>

#include <random>

#include "../src/gbdd_manager.h"
#include "gbdd_test_util.h"

using testing::Eq;
using testing::ExitedWithCode;

namespace {

GBdd chain_and(int from, int to) {
  GBdd r = GBdd::true_gbdd();
  for (int i = from; i <= to; ++i) r = r.bdd_and(GBdd::var(i));
  return r;
}

}  // namespace

TEST(GBddMemory, CollectionFreesWhatNoHandleHolds) {
  GBdd kept = chain_and(100, 140).bdd_or(GBdd::var(99));
  void* kept_value = kept.value();
  int kept_size = kept.size();
  GBdd::garbage_collect();
  int baseline = GBdd::count_alive_nodes();
  {
    GBdd dropped = chain_and(200, 260);
    EXPECT_EQ(GBdd::count_alive_nodes(), baseline + 61);
  }
  EXPECT_GE(GBdd::garbage_collect(), 0);
  EXPECT_EQ(GBdd::count_alive_nodes(), baseline);
  EXPECT_EQ(kept.value(), kept_value);  // survivors keep their edge values
  EXPECT_EQ(kept.size(), kept_size);
}

TEST(GBddMemory, CountAliveCountsSharedNodesOnce) {
  GBdd::garbage_collect();
  int baseline = GBdd::count_alive_nodes();
  GBdd a = chain_and(300, 310);
  GBdd b = a;
  GBdd c = !a;
  EXPECT_EQ(GBdd::count_alive_nodes(), baseline + 11);
}

TEST(GBddMemory, RecomputationAfterCollectionFindsTheSameEdge) {
  GBdd x = GBdd::var(400).bdd_xor(GBdd::var(401));
  GBdd y = GBdd::var(402).bdd_or(GBdd::var(403));
  GBdd before = x.bdd_and(y);
  GBdd::garbage_collect();  // empties every operation cache
  EXPECT_EQ(x.bdd_and(y).value(), before.value());
  EXPECT_EQ(x.ite(y, !y).value(), eq(x, y).value());
}

TEST(GBddMemory, UnreachableValueLeafIsFreedAndMadeAnew) {
  static int payload;
  void* v = &payload;
  GBdd::garbage_collect();
  long long in_use = gbdd_nodes_in_use();
  { GBdd l = GBdd::leaf(v); EXPECT_EQ(GBdd::leaf(v), l); }
  EXPECT_EQ(gbdd_nodes_in_use(), in_use + 1);
  GBdd::garbage_collect();
  EXPECT_EQ(gbdd_nodes_in_use(), in_use);
  GBdd again = GBdd::leaf(v);
  EXPECT_EQ(again.leaf_value(), v);
  EXPECT_TRUE(GBdd::true_gbdd().is_true());  // the constants are never freed
}

// The client's slot 1 keeps its diagrams alive; slot 0 is the library's and
// every collection clears it.
TEST(GBddMemory, SlotRule) {
  GBdd holder = GBdd::var(500).bdd_and(GBdd::var(501));
  int mark = 12345;
  void* cached_value;
  {
    GBdd cached = GBdd::var(600).bdd_xor(GBdd::var(601)).bdd_xor(GBdd::var(602));
    cached_value = cached.value();
    holder.set_unary_res(1, mark, cached);
    (!holder).set_unary_res(1, mark, !cached);
    holder.set_unary_res(0, mark, cached);
  }
  GBdd::garbage_collect();
  GBdd::garbage_collect();
  GBdd back = holder.get_unary_res(1, mark);
  ASSERT_EQ(back.value(), cached_value);
  EXPECT_EQ((!holder).get_unary_res(1, mark), !back);
  EXPECT_TRUE(holder.get_unary_res(0, mark).is_null());
  // The diagram in slot 1 is intact: rebuilding it finds the same edge.
  EXPECT_EQ(GBdd::var(600).bdd_xor(GBdd::var(601)).bdd_xor(GBdd::var(602)).value(),
            cached_value);
  // Marks survive collections too.
  int m = GBdd::new_mark();
  holder.put_mark(m, 77);
  GBdd::garbage_collect();
  EXPECT_EQ(holder.get_mark(m), 77);
}

TEST(GBddMemory, SupportCacheIsClearedByCollection) {
  GBdd f = GBdd::var(700).bdd_xor(GBdd::var(705));
  GBdd s = f.support();
  EXPECT_EQ(f.get_unary_res(0, 0), s);  // the support mark is 0
  GBdd::garbage_collect();
  EXPECT_TRUE(f.get_unary_res(0, 0).is_null());
  EXPECT_EQ(f.support(), s);
}

// A page of one node: every allocation after the first finds the free list
// empty and collects. Runs in a fresh process.
TEST(GBddMemoryPressure, PageSizeOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (!GBdd::init_module(1)) exit(2);
        GBdd a = GBdd::var(1);  // the first node: one page, no collection
        if (gbdd_mem_size() != 1 || gbdd_generation() != 0) exit(3);
        GBdd b = GBdd::var(2);
        if (gbdd_generation() != 1 || gbdd_mem_size() != 2) exit(4);
        { GBdd c = GBdd::var(3); }
        if (gbdd_mem_size() != 3) exit(5);
        // var 3 is garbage now: the next node reuses its record.
        GBdd d = GBdd::var(4);
        if (gbdd_mem_size() != 3) exit(6);
        GBdd f = a.bdd_and(b).bdd_or(d);
        if (f.size() != 3 || GBdd::count_alive_nodes() != 5) exit(7);
        exit(0);
      },
      ExitedWithCode(0), Eq(""));
}

TEST(GBddMemoryPressure, VerboseCollectionMessages) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        GBdd::init_module(4);
        GBdd::set_verbose(1);
        { GBdd a = GBdd::var(1).bdd_and(GBdd::var(2)); }
        GBdd::garbage_collect();
        exit(0);
      },
      ExitedWithCode(0), Eq("GBdd garbage collect ... done : 75% (3 on 4)\n"));
}

// Random formulas under constant collection still match their truth tables,
// and the same formulas built again give the same edges.
TEST(GBddMemoryPressure, OracleAgreesUnderCollection) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        GBdd::init_module(1);
        std::mt19937 rng(7);
        OurLib lib;
        const int vars = 7;
        std::vector<GBdd> kept;
        std::vector<formula::Table> tables;
        for (int round = 0; round < 60; ++round) {
          formula::Ptr p = formula::random_formula(rng, vars, 6);
          GBdd f = formula::build(lib, *p);
          formula::Table t = formula::truth_table(*p, vars);
          if (table_of(f, vars) != t) exit(10);
          if (formula::build(lib, *p) != f) exit(11);
          kept.push_back(f);
          tables.push_back(t);
        }
        for (size_t k = 0; k < kept.size(); ++k)
          if (table_of(kept[k], vars) != tables[k]) exit(12);
        if (gbdd_generation() < 100) exit(13);
        exit(0);
      },
      ExitedWithCode(0), Eq(""));
}

TEST(GBddMemoryPressure, ExhaustedMemoryIsAnInternalError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A page of 2^31 - 1 records cannot be had; the sanitizers' allocator must
  // say so by a null result rather than abort.
  setenv("ASAN_OPTIONS", "allocator_may_return_null=1", 1);
  EXPECT_EXIT(
      {
        GBdd::init_module(0x7fffffff);
        GBdd::var(1);
      },
      ExitedWithCode(1), Eq(internal_error("garbage collect has failed, memory size was  0")));
}
