// Handles, the live list, the constants, marks, unary slots, initialisation
// and the library's reporting hook.
#include <gtest/gtest.h>

#include "../src/gbdd_manager.h"
#include "gbdd_test_util.h"

using testing::Eq;
using testing::ExitedWithCode;

namespace {

// Walks the live ring from the sentinel and checks both directions.
void expect_consistent_ring() {
  // An empty capture is the pass condition, so this helper needs verbose to be 0 when it is
  // called: with verbose on, the same walk also lists the handles and the comparison fails.
  testing::internal::CaptureStderr();
  GBdd::print_alive_list();  // verbose is off: only a broken ring prints
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// The hook is a plain function without arguments, so its count has to live at namespace scope;
// SetUp resets it so that counts do not carry over between tests.
int hook_calls = 0;
// This hook returns, so the library goes on after reporting and gives a fallback result, where the
// default hook ends the process with status 1.
void counting_hook() { ++hook_calls; }

// Installs the returning hook and captures stderr for the length of one test, which keeps the
// expected error messages out of the test output.
struct ReturningHook : testing::Test {
  void SetUp() override {
    hook_calls = 0;
    GBdd::set_error_handler(counting_hook);
    testing::internal::CaptureStderr();
  }
  void TearDown() override {
    stderr_text = testing::internal::GetCapturedStderr();
    // The hook is global to the process. Tests that expect exit status 1 need the default one
    // back.
    GBdd::set_error_handler(nullptr);
  }
  std::string stderr_text;
};

}  // namespace

TEST(GBddConstants, TrueAndFalseDifferOnlyInTheComplementBit) {
  void* t = GBdd::true_gbdd().value();
  void* f = GBdd::false_gbdd().value();
  // Both constants are edges to the same node, so the two values differ by exactly 1, the
  // complement bit.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(t) ^ reinterpret_cast<uintptr_t>(f), 1u);
  EXPECT_TRUE(GBdd::is_bool(t) && GBdd::is_bool(f));
  EXPECT_EQ(GBdd::sign(t), 0);
  EXPECT_EQ(GBdd::sign(f), 1);
  // A leaf reports the largest 32-bit int as its index, so a variable's index can never compare
  // above it.
  EXPECT_EQ(GBdd::true_gbdd().index(), 0x7fffffff);
  EXPECT_EQ(GBdd::false_gbdd().is_leaf(), 1);
  EXPECT_TRUE(GBdd::true_gbdd().is_true());
  EXPECT_TRUE(GBdd::false_gbdd().is_false());
  EXPECT_EQ(!GBdd::true_gbdd(), GBdd::false_gbdd());
}

TEST(GBddHandles, NullHandle) {
  GBdd h;
  EXPECT_EQ(h.value(), nullptr);
  EXPECT_EQ(h.is_null(), 1);
  EXPECT_TRUE(h == GBdd::null());
  EXPECT_EQ(GBdd::compare(h, GBdd::null()), 0);
}

TEST(GBddHandles, LiveRingStaysConsistent) {
  std::vector<GBdd*> handles;
  // The remainder by 5 gives four handles on each of five variables, so the ring holds separate
  // handles with equal values, and unlinking must go by handle and not by value.
  for (int i = 0; i < 20; ++i) handles.push_back(new GBdd(GBdd::var(i % 5)));
  // Destroy in an order unrelated to creation.
  for (int i = 0; i < 20; i += 3) delete handles[i], handles[i] = nullptr;
  // Indices 0, 3, 6, 9, 12, 15 and 18 are gone by now, so the ring has been cut at seven separate
  // places. Their slots hold nullptr, which makes the delete in the last loop harmless for them.
  expect_consistent_ring();
  // This is a copy, not a move. Index 1 was not deleted above, and it holds var(1) since 1 % 5 is
  // 1. The copy must keep that value after its source is overwritten and destroyed.
  GBdd moved = *handles[1];
  *handles[1] = GBdd::true_gbdd();  // assignment keeps the handle's place
  for (GBdd* h : handles) delete h;
  expect_consistent_ring();
  EXPECT_EQ(moved, GBdd::var(1));
}

TEST(GBddHandles, RawValueFunctions) {
  void* v = GBdd::var(2).value();
  // A variable and its complement are two edges to one node, and node() strips the tag bits before
  // giving the address.
  EXPECT_EQ(GBdd::node(v), GBdd::node(GBdd::nvar(2).value()));
  void* w = v;
  // chsign changes its argument in place, so it works on the copy w and leaves v intact for the
  // checks below.
  GBdd::chsign(w);
  EXPECT_EQ(w, GBdd::nvar(2).value());
  // Clears both tag bits, the complement in bit 0 and the boolean mark in bit 1. set_bool puts
  // back bit 1 alone, and that restores v exactly because the edge of a positive variable has bit
  // 0 clear.
  void* bare = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(v) & ~uintptr_t(3));
  GBdd::set_bool(bare);
  EXPECT_EQ(bare, v);
}

TEST(GBddHandles, CompareHashAndAbsValue) {
  GBdd a = GBdd::var(1), b = GBdd::var(2);
  int c = GBdd::compare(a, b);
  EXPECT_NE(c, 0);
  // Swapping the operands must give the exact negative, not merely a result of the opposite sign.
  EXPECT_EQ(GBdd::compare(b, a), -c);
  uintptr_t v = reinterpret_cast<uintptr_t>(a.value());
  EXPECT_EQ(a.hash(1000), static_cast<int>(v % 1000));  // tag bit 1 set: not shifted
  GBdd value_leaf = GBdd::leaf(reinterpret_cast<void*>(0x1000));
  uintptr_t lv = reinterpret_cast<uintptr_t>(value_leaf.value());
  // An edge to a value leaf has both tag bits clear, so the hash drops them before taking the
  // remainder. An edge value of 21840, for example, becomes 5460 and hashes to 28 for a size of
  // 97.
  EXPECT_EQ(value_leaf.hash(97), static_cast<int>((lv >> 2) % 97));
  // The number is the whole edge value with its tag bits, so an edge and its complement give
  // different numbers.
  EXPECT_EQ(a.abs_value(), static_cast<long long>(v));
}

TEST(GBddHandles, HighAndLowPropagateTheComplement) {
  GBdd f = GBdd::var(1).bdd_and(GBdd::var(2));
  GBdd n = !f;
  // f and n share one node, so high() and low() must apply the complement bit of the edge they
  // start from to the stored children. Here f has the children x2 and false, and n has !x2 and
  // true.
  EXPECT_EQ(n.high(), !f.high());
  EXPECT_EQ(n.low(), !f.low());
  EXPECT_EQ(f.high(), GBdd::var(2));
  EXPECT_TRUE(f.low().is_false());
}

TEST(GBddMarks, MarkSlotsPerPolarity) {
  GBdd f = GBdd::var(7);
  // A fresh mark ensures that nothing stored earlier on this shared node can be taken for a result
  // of this test.
  int m = GBdd::new_mark();
  f.put_mark(m, 42);
  EXPECT_EQ(f.get_mark(m), 42);
  // The two polarities have separate slots in the node. A slot that does not hold the requested
  // mark reads as 0, so a stored 0 looks the same as no entry.
  EXPECT_EQ((!f).get_mark(m), 0);
  EXPECT_EQ(f.get_mark(m + 1), 0);
  (!f).put_mark(m, 5);
  EXPECT_EQ(f.get_mark(m), 42);
  EXPECT_EQ((!f).get_mark(m), 5);
}

TEST(GBddUnary, ResultsArePerPolarityAndMark) {
  GBdd f = GBdd::var(3);
  GBdd r = GBdd::var(4);
  // The arguments are the slot, the mark that serves as key, and the result to remember.
  f.set_unary_res(1, 77, r);
  EXPECT_EQ(f.get_unary_res(1, 77), r);
  // A null handle means a miss. The three lookups here each change one part of the key: the
  // polarity, the mark, then the slot.
  EXPECT_TRUE((!f).get_unary_res(1, 77).is_null());
  EXPECT_TRUE(f.get_unary_res(1, 78).is_null());
  EXPECT_TRUE(f.get_unary_res(0, 77).is_null());
  (!f).set_unary_res(1, 77, !r);
  EXPECT_EQ((!f).get_unary_res(1, 77), !r);
  EXPECT_EQ(f.get_unary_res(1, 77), r);
  // get_unary_value gives the same entry as a raw edge value, without wrapping it in a handle.
  EXPECT_EQ(f.get_unary_value(1, 77), r.value());
}

TEST(GBddUnary, LeavesHoldNothing) {
  GBdd t = GBdd::true_gbdd();
  // Storing on a leaf is ignored without an error, unlike put_mark, which reports one. A report
  // here would end the process through the default hook.
  t.set_unary_res(1, 5, GBdd::var(1));
  EXPECT_TRUE(t.get_unary_res(1, 5).is_null());
}

// The tests below need memory that holds no node: each runs in a fresh
// process, started by the death-test machinery, and builds nothing before.
TEST(GBddInit, FreshInitialisation) {
  // The threadsafe style runs the test program again for the child. A plain fork would inherit the
  // nodes built by earlier tests, and init_module would refuse to run.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Each check exits with its own status, so a failure shows which step went wrong. Marks handed
  // out after initialisation start at 2, and the first page is allocated by the first real node,
  // not by init_module. The empty pattern also demands that nothing is written on stderr.
  EXPECT_EXIT(
      {
        static char t[] = "T";
        static char f[] = "F";
        if (!GBdd::init_module(100, t, f)) exit(2);
        if (GBdd::new_mark() != 2 || GBdd::new_mark() != 3) exit(3);
        if (GBdd::true_gbdd().leaf_value() != t) exit(4);
        if (GBdd::false_gbdd().leaf_value() != f) exit(5);
        if (GBdd::leaf(t) != GBdd::true_gbdd() || GBdd::leaf(f) != GBdd::false_gbdd()) exit(6);
        if (gbdd_mem_size() != 0) exit(7);  // the constants allocate no node
        GBdd x = GBdd::var(1);
        if (gbdd_mem_size() != 100 || gbdd_generation() != 0) exit(8);
        exit(0);
      },
      ExitedWithCode(0), Eq(""));
}

TEST(GBddInit, RefusedOnceANodeExists) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A value leaf takes a node record, unlike the two constants, so a single one is enough to make
  // initialisation fail.
  EXPECT_EXIT(
      {
        GBdd x = GBdd::leaf(reinterpret_cast<void*>(0x40));
        GBdd::init_module();
      },
      ExitedWithCode(1),
      Eq(internal_error("GBdd::init_module : can't initialize, memory not empty")));
  EXPECT_EXIT(
      {
        GBdd x = GBdd::var(3).bdd_and(GBdd::var(4));
        GBdd::init_module(50);
      },
      ExitedWithCode(1),
      Eq(internal_error("GBdd::init_module : can't initialize, memory not empty")));
}

TEST(GBddInit, PageSizeBelowOneIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child starts with empty memory, so the refusal can come only from the page size.
  EXPECT_EXIT(GBdd::init_module(0), ExitedWithCode(1),
              Eq(internal_error("GBdd::init_module : can't initialize, page size 0 is below 1")));
}

TEST(GBddReport, WarningAndVerbose) {
  testing::internal::CaptureStderr();
  // gbdd_warning adds its own heading and a final newline, while gbdd_verbose prints its text as
  // given. That is why only the verbose formats end in a newline.
  gbdd_warning("value %d", 12);
  EXPECT_EQ(gbdd_verbose("hidden %d\n", 1), 0);
  // set_verbose returns the level it replaces, so the later call both restores the old level and
  // proves that 1 was in force.
  int previous = GBdd::set_verbose(1);
  EXPECT_EQ(gbdd_verbose("shown %d\n", 2), 1);
  EXPECT_EQ(GBdd::set_verbose(previous), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Gbdd Warning :\nvalue 12\nshown 2\n");
}

TEST(GBddReport, CheckAliveListWarnsOnARegisteredHandle) {
  GBdd h = GBdd::var(1);
  testing::internal::CaptureStderr();
  // h entered the ring when it was constructed, so checking its address again must find it there.
  GBdd::check_alive_list(&h);
  char expected[80];
  // The message shows only the low 32 bits of the address: a handle at 0x7ffd12345678 is printed
  // as 0x12345678. The expected text has to cut it the same way.
  snprintf(expected, sizeof expected, "Gbdd Warning :\nGBdd reference 0x%x already in alive list\n",
           static_cast<unsigned>(reinterpret_cast<uintptr_t>(&h)));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
}

TEST(GBddReport, AliveListListingInVerboseMode) {
  GBdd h = GBdd::var(1);
  int previous = GBdd::set_verbose(1);
  testing::internal::CaptureStderr();
  GBdd::print_alive_list();
  std::string text = testing::internal::GetCapturedStderr();
  GBdd::set_verbose(previous);
  // rfind with position 0 can match only at the very start, so this is a prefix test and leaves
  // the rest of the listing open.
  EXPECT_EQ(text.rfind("**********************\n* Alives GBdd refs : *\n**********************\n"
                       "ADDRESS: 0x",
                       0),
            0u);
  char line[80];
  // The space after the number is part of the pattern, so a longer address that begins with the
  // same digits cannot match.
  snprintf(line, sizeof line, "ADDRESS: 0x%x ", static_cast<unsigned>(reinterpret_cast<uintptr_t>(&h)));
  EXPECT_NE(text.find(line), std::string::npos);
}

// Every internal error of this level, with the default hook: message, status 1.
TEST(GBddReportDeath, QueriesOnLeavesAndNull) {
  struct Case {
    std::function<void()> run;
    char const* message;
  };
  Case cases[] = {
      {[] { GBdd::true_gbdd().get_mark(GBdd::new_mark()); },
       "GBdd get_mark:: cannot be called on leafs"},
      {[] { GBdd::false_gbdd().put_mark(1, 2); }, "GBdd put_mark:: cannot be called on leafs"},
      {[] { GBdd::true_gbdd().high(); }, "GBdd high:: cannot be called on leafs"},
      {[] { GBdd::leaf(reinterpret_cast<void*>(0x50)).low(); },
       "GBdd low:: cannot be called on leafs"},
      {[] { GBdd().high(); }, "GBdd high:: called on null gbdd"},
      {[] { GBdd().index(); }, "GBdd index:: called on null gbdd"},
      {[] { GBdd().is_leaf(); }, "GBdd is_leaf:: called on null gbdd"},
      {[] { GBdd().size(); }, "GBdd size:: called on null gbdd"},
  };
  // Each row runs in a child process of its own, because the first reported error ends the
  // process. The pattern must equal the entire stderr text, so a second message would fail the
  // row.
  for (Case const& c : cases) EXPECT_EXIT(c.run(), ExitedWithCode(1), Eq(internal_error(c.message)));
}

TEST_F(ReturningHook, ReturningHookYieldsNullOrLeafSlots) {
  EXPECT_TRUE(GBdd::true_gbdd().high().is_null());
  EXPECT_TRUE(GBdd().low().is_null());
  // An int result has no null value to return, so index() falls back to the index that leaves
  // have.
  EXPECT_EQ(GBdd().index(), 0x7fffffff);
  int m = GBdd::new_mark();
  GBdd::true_gbdd().put_mark(m, 9);  // goes on with the leaf's own slots
  EXPECT_EQ(GBdd::true_gbdd().get_mark(m), 9);
  // The five reports come from high, low, index, put_mark and get_mark, one each. The mark calls
  // report the leaf and then still do their work.
  EXPECT_EQ(hook_calls, 5);
}
