// The reaction protocol on loaded programs: memories, clocks, first
// instants, abandoned steps and restarts of the history, with the codes the
// interpreter reports.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

#include "program_fixture.h"

namespace {

int int_out(Zorvik* z, int i) { return *static_cast<int*>(z->output_loc(i)); }

char const kCounter[] = R"(
node counter(reset: bool; x: int) returns (n: int; q: int; first: bool; p: int);
let
  n = if reset then 0 else (0 -> pre(n)) + 1;
  q = x div (n - 2);
  first = true -> false;
  p = pre(x);
  assert x div n >= 0;
tel
)";

struct StepRow {
  int reset, x;
  int n_code, n;
  int q_code, q;
  int first;
  int p_code, p;
  int assert_code;
};

TEST(Programs, CounterOverCommittedSteps) {
  TestZorvik* z = load(kCounter);
  ASSERT_NE(z, nullptr);
  StepRow const rows[] = {
      {0, 10, 5, 1, 5, -10, 1, 1, 0, 3},
      {0, 10, 5, 2, 2, 0, 0, 5, 10, 3},  // 10 div 0 in q
      {0, -4, 5, 3, 5, -4, 0, 5, 10, 4},
      {1, 6, 5, 0, 5, -3, 0, 5, -4, 1},  // the assertion divides by zero: nil
  };
  for (StepRow const& r : rows) {
    *z->input_bool_loc(0) = r.reset;
    *z->input_int_loc(1) = r.x;
    z->init_step();
    EXPECT_EQ(z->eval_assert(0), r.assert_code) << z->step();
    EXPECT_EQ(z->eval_output(0), r.n_code) << z->step();
    EXPECT_EQ(int_out(z, 0), r.n) << z->step();
    EXPECT_EQ(z->eval_output(1), r.q_code) << z->step();
    if (r.q_code == ZORVIK_DEFINED) {
      EXPECT_EQ(int_out(z, 1), r.q) << z->step();
    }
    EXPECT_EQ(z->eval_output(2), ZORVIK_DEFINED);
    EXPECT_EQ(int_out(z, 2), r.first) << z->step();
    EXPECT_EQ(z->eval_output(3), r.p_code) << z->step();
    if (r.p_code == ZORVIK_DEFINED) {
      EXPECT_EQ(int_out(z, 3), r.p) << z->step();
    }
    z->end_step();
  }
}

// As the drivers do, every assertion and output is evaluated at every step:
// that is what lets the restart reach every memory.
TEST(Programs, ResetRestoresTheFirstInstant) {
  TestZorvik* z = load(kCounter);
  ASSERT_NE(z, nullptr);
  for (int k = 0; k < 3; ++k) {
    *z->input_bool_loc(0) = 0;
    *z->input_int_loc(1) = 7;
    z->init_step();
    z->eval_assert(0);
    for (int i = 0; i < z->nb_outputs(); ++i) z->eval_output(i);
    z->end_step();
  }
  z->reset_history();
  EXPECT_EQ(z->step(), 0);
  z->init_step();
  EXPECT_EQ(z->step(), 1);
  EXPECT_EQ(z->eval_output(0), ZORVIK_DEFINED);
  EXPECT_EQ(int_out(z, 0), 1);
  EXPECT_EQ(z->eval_output(2), ZORVIK_DEFINED);
  EXPECT_EQ(int_out(z, 2), 1);
  EXPECT_EQ(z->eval_output(3), ZORVIK_NIL);  // pre(x) is nil again
  z->end_step();
}

// The step counter starts over before it overflows; a reset after that must
// still forget every memory, whether the step after the restart was
// abandoned, committed or left open.
TEST(Programs, ResetAfterTheCounterStartedOver) {
  char const program[] = "node p(i: int) returns (x: int); let x = 0 -> pre(x) + i; tel\n";
  enum { ABANDON, COMMIT, LEAVE_OPEN };
  for (int how : {ABANDON, COMMIT, LEAVE_OPEN}) {
    TestZorvik* z = load(program);
    ASSERT_NE(z, nullptr);
    auto step = [z](int i, bool commit) {
      *z->input_int_loc(0) = i;
      z->init_step();
      EXPECT_EQ(z->eval_output(0), ZORVIK_DEFINED);
      if (commit) z->end_step();
      return int_out(z, 0);
    };
    step(2, true);
    z->jump_to_step(INT_MAX - 1);
    EXPECT_EQ(step(2, true), 2);
    EXPECT_EQ(z->step(), INT_MAX);
    EXPECT_EQ(step(2, how == COMMIT), 4) << how;
    EXPECT_EQ(z->step(), 1);
    if (how == ABANDON) {
      EXPECT_EQ(z->abort_step(), 0);
    }
    z->reset_history();
    EXPECT_EQ(step(3, true), 0) << how;  // the first instant again
    EXPECT_EQ(step(3, true), 3) << how;
  }
}

TEST(Programs, AbortedStepLeavesTheMemories) {
  TestZorvik* z = load(kCounter);
  ASSERT_NE(z, nullptr);
  *z->input_bool_loc(0) = 0;
  *z->input_int_loc(1) = 1;
  z->init_step();
  EXPECT_EQ(z->eval_output(0), ZORVIK_DEFINED);
  z->end_step();
  *z->input_int_loc(1) = 99;
  z->init_step();
  EXPECT_EQ(z->eval_output(0), ZORVIK_DEFINED);
  EXPECT_EQ(int_out(z, 0), 2);
  EXPECT_EQ(z->eval_output(3), ZORVIK_DEFINED);
  EXPECT_EQ(int_out(z, 3), 1);
  EXPECT_EQ(z->abort_step(), 0);
  *z->input_int_loc(1) = 5;
  z->init_step();
  EXPECT_EQ(z->step(), 2);
  EXPECT_EQ(z->eval_output(0), ZORVIK_DEFINED);
  EXPECT_EQ(int_out(z, 0), 2);
  EXPECT_EQ(z->eval_output(3), ZORVIK_DEFINED);
  EXPECT_EQ(int_out(z, 3), 1);  // pre(x) is still the x of step 1
  z->end_step();
  z->init_step();
  EXPECT_EQ(z->eval_output(3), ZORVIK_DEFINED);
  EXPECT_EQ(int_out(z, 3), 5);
  z->end_step();
}

// Memories whose clock is a slower input: pre of a sampled flow, and its
// first instant.
TEST(Programs, MemoriesOnASlowerClock) {
  TestZorvik* z = load(R"(
node p(c: bool; x: int) returns (y: int; f: bool);
let
  y = current(pre(x when c));
  f = current((true when c) -> (false when c));
tel
)");
  ASSERT_NE(z, nullptr);
  struct {
    int c, x, y_code, y, f_code, f;
  } const rows[] = {
      {0, 1, 1, 0, 1, 0},  // the clock has never been true
      {0, 2, 1, 0, 1, 0},
      {1, 3, 1, 0, 5, 1},  // first tick: pre is nil, the flag true
      {0, 4, 1, 0, 5, 1},  // current keeps the last tick's values
      {1, 5, 5, 3, 5, 0},
      {0, 6, 5, 3, 5, 0},
  };
  for (auto const& r : rows) {
    *z->input_bool_loc(0) = r.c;
    *z->input_int_loc(1) = r.x;
    z->init_step();
    EXPECT_EQ(z->eval_output(0), r.y_code) << z->step();
    if (r.y_code == ZORVIK_DEFINED) {
      EXPECT_EQ(int_out(z, 0), r.y) << z->step();
    }
    EXPECT_EQ(z->eval_output(1), r.f_code) << z->step();
    if (r.f_code == ZORVIK_DEFINED) {
      EXPECT_EQ(int_out(z, 1), r.f) << z->step();
    }
    z->end_step();
  }
}

TEST(Programs, AssertionOnASlowerClock) {
  TestZorvik* z = load(R"(
node p(c: bool; x: int) returns (y: int);
var (k: bool) when c;
let
  k = (x > 0) when c;
  y = x;
  assert k;
tel
)");
  ASSERT_NE(z, nullptr);
  *z->input_bool_loc(0) = 0;
  *z->input_int_loc(1) = -1;
  z->init_step();
  EXPECT_EQ(z->eval_assert(0), ZORVIK_ABSENT);
  z->end_step();
  *z->input_bool_loc(0) = 1;
  z->init_step();
  EXPECT_EQ(z->eval_assert(0), ZORVIK_ASSERT_VIOLATED);
  z->end_step();
}

// The step itself only sees a nil value; the memory's nil clock is met when
// the step is committed.
TEST(Programs, NilClockOfAMemoryEndsTheProcessAtTheEndOfTheStep) {
  TestZorvik* z = load(R"(
node p(b: bool; x: int) returns (y: int);
var k: bool;
let
  k = pre b;
  y = current(pre(x when k));
tel
)");
  ASSERT_NE(z, nullptr);
  z->init_step();
  EXPECT_EQ(z->eval_output(0), ZORVIK_NIL);
  EXPECT_EXIT(z->end_step(), testing::ExitedWithCode(1), "^clock takes on nil\n$");
}

TEST(Programs, WithoutMemoriesEndStepOnlyClosesTheStep) {
  TestZorvik* z = load("node p(x: int) returns (y: int); let y = x * x; tel");
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->memory_list(), nullptr);
  *z->input_int_loc(0) = 3;
  z->init_step();
  EXPECT_EQ(z->stepping(), 1);
  EXPECT_EQ(z->eval_output(0), ZORVIK_DEFINED);
  z->end_step();
  EXPECT_EQ(z->stepping(), 0);
  EXPECT_EQ(int_out(z, 0), 9);
}

// A step of the interpreter follows the order of the computes of eval: the
// draws of random_int land on the same items, whatever order the outputs
// are asked in, and an output that is not asked computes nothing. The
// interpreter is compared with a driver that evaluates the output items and
// commits the memories by hand.
TEST(Programs, StepsComputeInTheOrderOfEval) {
  char const program[] = R"(
function random_int(lo: int; hi: int) returns (r: int);
node p(x: int) returns (a: int; b: int; c: int; d: int);
var s: int;
let
  s = random_int(0, 1000) + x;
  a = random_int(1, 1000) + (0 -> pre(c));
  b = s + random_int(2, 1000);
  c = s - random_int(3, 1000) + (0 -> pre(a));
  d = 0 -> pre(random_int(0, 9) + b);
  assert random_int(0, 3) < 4;
tel
)";
  std::vector<std::vector<int>> const orders = {
      {-1, 0, 1, 2, 3}, {3, 2, 1, 0, -1}, {-1, 2, 0}, {1, 3}, {-1, 0, 1, 2, 3, 1}, {}};
  auto run = [&](bool by_hand) {
    TestZorvik* z = load(program);
    EXPECT_NE(z, nullptr);
    std::vector<int> seen;
    if (!z) return seen;
    srandom(7);
    for (int round = 0; round < 3; ++round) {
      for (std::vector<int> const& order : orders) {
        *z->input_int_loc(0) = round;
        z->init_step();
        for (int i : order) {
          EvalItem* item = i < 0 ? z->assert_item(0) : z->output_item(i);
          if (by_hand)
            item->eval(z->step());
          else if (i < 0)
            z->eval_assert(0);
          else
            z->eval_output(i);
          seen.push_back(item->is_nil() ? -1 : item->int_value());
        }
        if (order.size() == 2) {
          z->abort_step();
        } else if (by_hand) {
          for (EvalItemList* l = z->memory_list(); l; l = l->tail()) l->head()->compute_next(z->step());
          for (EvalItemList* l = z->memory_list(); l; l = l->tail()) l->head()->rewrite();
        } else {
          z->end_step();
        }
      }
    }
    seen.push_back(static_cast<int>(random() % 1000));  // as many draws in all
    return seen;
  };
  std::vector<int> interpreter = run(false);
  EXPECT_EQ(interpreter, run(true));
  EXPECT_GT(interpreter.size(), 50u);
}

// Random programs over ints and booleans, with uninitialised memories and
// divisions by zero among them so that nil codes flow through every
// operator: each step of the interpreter gives every output and assertion
// the value and nil code that the items give when a driver evaluates them
// one by one and commits the memories itself. Some steps ask the outputs
// out of order, or abandon the step.
class RandomProgram {
 public:
  explicit RandomProgram(unsigned seed) : rnd_(seed) {}

  std::string text() {
    int n = 4 + pick(6);
    for (int i = 0; i < n; ++i) is_int_.push_back(pick(2));
    std::string eqs;
    for (int i = 0; i < n; ++i) {
      defined_ = i;
      eqs += "  v" + std::to_string(i) + " = " + (is_int_[i] ? int_exp(3) : bool_exp(3)) + ";\n";
    }
    defined_ = n;
    std::string outs;
    for (int i = 0; i < n; ++i)
      outs += (i ? "; v" : "v") + std::to_string(i) + (is_int_[i] ? ": int" : ": bool");
    return "node p(x, y: int; b, c: bool) returns (" + outs + ");\nlet\n" + eqs + "  assert " + bool_exp(2) +
           ";\ntel\n";
  }

 private:
  int pick(int n) { return static_cast<int>(rnd_() % static_cast<unsigned>(n)); }

  // A variable of the type, earlier than the one being defined, or any one
  // under a pre; empty if there is none.
  std::string var(bool want_int, bool under_pre) {
    std::vector<int> fit;
    int limit = under_pre ? static_cast<int>(is_int_.size()) : defined_;
    for (int i = 0; i < limit; ++i)
      if (is_int_[i] == want_int) fit.push_back(i);
    if (fit.empty()) return "";
    return "v" + std::to_string(fit[pick(static_cast<int>(fit.size()))]);
  }

  std::string leaf(bool want_int) {
    std::string v;
    switch (pick(4)) {
      case 0:
        v = var(want_int, false);
        break;
      case 1:
        v = var(want_int, true);
        if (!v.empty()) v = pick(2) ? "pre(" + v + ")" : (want_int ? "(1 -> pre(" : "(true -> pre(") + v + "))";
        break;
      case 2:
        if (!want_int) return pick(2) ? "true" : "false";
        v = std::to_string(pick(5) - 2);
        return v[0] == '-' ? "(" + v + ")" : v;
    }
    if (!v.empty()) return v;
    return want_int ? (pick(2) ? "x" : "y") : (pick(2) ? "b" : "c");
  }

  std::string int_exp(int depth) {
    if (depth == 0 || pick(4) == 0) return leaf(true);
    static char const* const ops[] = {"+", "-", "*", "div", "mod"};
    switch (pick(4)) {
      case 0:
        return "(-" + int_exp(depth - 1) + ")";
      case 1:
        return "(if " + bool_exp(depth - 1) + " then " + int_exp(depth - 1) + " else " + int_exp(depth - 1) + ")";
      default:
        return "(" + int_exp(depth - 1) + " " + ops[pick(5)] + " " + int_exp(depth - 1) + ")";
    }
  }

  std::string bool_exp(int depth) {
    if (depth == 0 || pick(4) == 0) return leaf(false);
    static char const* const ops[] = {"and", "or", "xor", "=", "<>"};
    static char const* const cmps[] = {"=", "<>", "<", "<=", ">", ">="};
    switch (pick(4)) {
      case 0:
        return "(not " + bool_exp(depth - 1) + ")";
      case 1:
        return "(" + int_exp(depth - 1) + " " + cmps[pick(6)] + " " + int_exp(depth - 1) + ")";
      case 2:
        return "(if " + bool_exp(depth - 1) + " then " + bool_exp(depth - 1) + " else " + bool_exp(depth - 1) + ")";
      default:
        return "(" + bool_exp(depth - 1) + " " + ops[pick(5)] + " " + bool_exp(depth - 1) + ")";
    }
  }

  std::mt19937 rnd_;
  std::vector<int> is_int_;
  int defined_ = 0;
};

TEST(Programs, RandomProgramsStepAsTheirItemsDo) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    std::string text = RandomProgram(seed).text();
    TestZorvik* fast = load(text);
    TestZorvik* slow = load(text);
    ASSERT_NE(fast, nullptr) << text;
    ASSERT_NE(slow, nullptr) << text;
    int nb_out = fast->nb_outputs();
    std::mt19937 rnd(seed);
    for (int step = 0; step < 12; ++step) {
      int x = static_cast<int>(rnd() % 7) - 3, y = static_cast<int>(rnd() % 5) - 2;
      int b = static_cast<int>(rnd() % 2), c = static_cast<int>(rnd() % 2);
      for (TestZorvik* z : {fast, slow}) {
        *z->input_int_loc(0) = x;
        *z->input_int_loc(1) = y;
        *z->input_bool_loc(2) = b;
        *z->input_bool_loc(3) = c;
      }
      // Mostly in order; now and then backwards or without the assertion.
      std::vector<int> order;
      unsigned how = rnd() % 6;
      if (how != 4) order.push_back(-1);
      for (int i = 0; i < nb_out; ++i) order.push_back(how == 3 ? nb_out - 1 - i : i);
      fast->init_step();
      slow->init_step();
      for (int i : order) {
        EvalItem* f = i < 0 ? fast->assert_item(0) : fast->output_item(i);
        EvalItem* s = i < 0 ? slow->assert_item(0) : slow->output_item(i);
        int code = i < 0 ? fast->eval_assert(0) : fast->eval_output(i);
        s->eval(slow->step());
        int want = s->is_nil() & EI_DIV_BY_ZERO ? ZORVIK_DIV_BY_ZERO : s->is_nil() ? ZORVIK_NIL : ZORVIK_DEFINED;
        if (i < 0 && !s->is_nil()) want = s->bool_value() ? ZORVIK_ASSERT_HOLDS : ZORVIK_ASSERT_VIOLATED;
        if (i < 0 && s->is_nil()) want = ZORVIK_NIL;
        ASSERT_EQ(code, want) << text << "step " << step << ", root " << i;
        ASSERT_EQ(f->is_nil(), s->is_nil()) << text << "step " << step << ", root " << i;
        if (!s->is_nil()) {
          ASSERT_EQ(f->int_value(), s->int_value()) << text << "step " << step << ", root " << i;
        }
      }
      if (how == 5) {
        fast->abort_step();
        slow->abort_step();
        continue;
      }
      fast->end_step();
      for (EvalItemList* l = slow->memory_list(); l; l = l->tail()) l->head()->compute_next(slow->step());
      for (EvalItemList* l = slow->memory_list(); l; l = l->tail()) l->head()->rewrite();
    }
  }
}

}  // namespace
