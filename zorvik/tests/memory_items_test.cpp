// Memory items over steps committed by hand (compute_next on every memory,
// then rewrite on every memory).
#include <gtest/gtest.h>

#include "hand_graph.h"

namespace {

TEST(Blast, HoldsTheValueOfTheLastStepWithATrueClock) {
  ProbeItem* value = int_probe(10);
  BLAST_int_EI* last = over<BLAST_int_EI>({value, make<CONST_bool_EI>(1)});
  last->eval(1);
  EXPECT_EQ(last->is_nil(), 1);
  commit({last}, 1);
  for (int step = 2; step <= 4; ++step) {
    value->i = 10 * step;
    last->eval(step);
    EXPECT_EQ(last->is_nil(), 0);
    EXPECT_EQ(last->int_value(), 10 * (step - 1));
    commit({last}, step);
  }
  // The memory's own compute never evaluates its operands.
  EXPECT_EQ(value->computes, 4);
}

TEST(Blast, ClockThatStaysFalseKeepsItNil) {
  ProbeItem* value = int_probe(3);
  BLAST_int_EI* last = over<BLAST_int_EI>({value, make<CONST_bool_EI>(0)});
  for (int step = 1; step <= 3; ++step) {
    last->eval(step);
    EXPECT_EQ(last->is_nil(), 1);
    commit({last}, step);
  }
}

TEST(Blast, DivisionByZeroIsKeptUntilTheClockBringsADefinedValue) {
  ProbeItem* value = int_probe(0, 4);
  ProbeItem* clock = bool_probe(1);
  BLAST_int_EI* last = over<BLAST_int_EI>({value, clock});
  last->eval(1);
  commit({last}, 1);
  last->eval(2);
  EXPECT_EQ(last->is_nil(), 4);
  value->code = 0;
  value->i = 6;
  clock->i = 0;  // the defined value comes on a false clock: not stored
  commit({last}, 2);
  last->eval(3);
  EXPECT_EQ(last->is_nil(), 4);
  clock->i = 1;
  commit({last}, 3);
  last->eval(4);
  EXPECT_EQ(last->is_nil(), 0);
  EXPECT_EQ(last->int_value(), 6);
}

TEST(Blast, ResetForgetsTheStoredValue) {
  ProbeItem* value = int_probe(5);
  BLAST_int_EI* last = over<BLAST_int_EI>({value, make<CONST_bool_EI>(1)});
  last->eval(1);
  commit({last}, 1);
  last->eval(2);
  EXPECT_EQ(last->int_value(), 5);
  last->reset();
  last->eval(1);
  EXPECT_EQ(last->is_nil(), 1);
  commit({last}, 1);
  last->eval(2);
  EXPECT_EQ(last->is_nil(), 0);
}

TEST(Blast, EveryTypeStoresItsValue) {
  EvalItem* t = make<CONST_bool_EI>(1);
  static char const red[] = "red";
  BLAST_bool_EI* b = over<BLAST_bool_EI>({make<CONST_bool_EI>(1), t});
  BLAST_double_EI* d = over<BLAST_double_EI>({make<CONST_double_EI>(2.5), t});
  BLAST_extern_EI* s = over<BLAST_extern_EI>({make<CONST_extern_EI>(red, 3), t}, 3);
  std::vector<EvalItem*> all = {b, d, s};
  commit(all, 1);
  for (EvalItem* m : all) m->eval(2);
  EXPECT_EQ(b->bool_value(), 1);
  EXPECT_EQ(d->double_value(), 2.5);
  EXPECT_EQ(s->extern_value(), red);
  for (EvalItem* m : all) EXPECT_EQ(m->is_nil(), 0);
}

// Two memories that read each other swap values: each sees this step's
// values, whatever the order of the list.
TEST(Blast, MemoriesOfOneStepSeeTheSameValues) {
  EvalItem* t = make<CONST_bool_EI>(1);
  BLAST_int_EI* x = make<BLAST_int_EI>();
  BLAST_int_EI* y = make<BLAST_int_EI>();
  EvalItem* x0 = over<COND_int_EI>({make<INIT_bool_EI>(), make<CONST_int_EI>(1), y});
  EvalItem* y0 = over<COND_int_EI>({make<INIT_bool_EI>(), make<CONST_int_EI>(2), x});
  x0->operand(0)->set_operand(0, t);
  y0->operand(0)->set_operand(0, t);
  x->set_operand(0, x0);
  x->set_operand(1, t);
  y->set_operand(0, y0);
  y->set_operand(1, t);
  std::vector<EvalItem*> mems = {x, y, x0->operand(0), y0->operand(0)};
  int expected_x[] = {1, 2, 1, 2};
  for (int step = 1; step <= 4; ++step) {
    x0->eval(step);
    y0->eval(step);
    EXPECT_EQ(x0->int_value(), expected_x[step - 1]) << step;
    EXPECT_EQ(y0->int_value(), 3 - expected_x[step - 1]) << step;
    commit(mems, step);
  }
}

TEST(Blast, NilClockEndsTheProcessAtTheEndOfTheStep) {
  BLAST_int_EI* last = over<BLAST_int_EI>({int_probe(1), bool_probe(1, 1)});
  last->eval(1);  // the step itself is fine
  EXPECT_EXIT(commit({last}, 1), testing::ExitedWithCode(1), "^clock takes on nil\n$");
}

TEST(Init, TrueUntilAStepEndsWithItsClockTrue) {
  ProbeItem* clock = bool_probe(0);
  INIT_bool_EI* init = over<INIT_bool_EI>({clock});
  int const clocks[] = {0, 0, 1, 0, 1};
  int const values[] = {1, 1, 1, 0, 0};
  for (int step = 1; step <= 5; ++step) {
    clock->i = clocks[step - 1];
    init->eval(step);
    EXPECT_EQ(init->is_nil(), 0);
    EXPECT_EQ(init->bool_value(), values[step - 1]) << step;
    commit({init}, step);
  }
  init->reset();
  init->eval(1);
  EXPECT_EQ(init->bool_value(), 1);
}

// rewrite tests the value of the last compute: an item that nothing
// evaluated keeps true, and a later step with a false clock sets the flag
// back.
TEST(Init, NotEvaluatedKeepsTheValueOfItsLastEvaluation) {
  ProbeItem* clock = bool_probe(1);
  INIT_bool_EI* init = over<INIT_bool_EI>({clock});
  init->eval(1);
  commit({init}, 1);
  EXPECT_EQ(init->first(), 0);
  commit({init}, 2);  // not computed at step 2: its value is still true
  clock->i = 0;
  commit({init}, 3);
  EXPECT_EQ(init->first(), 1);
}

TEST(Init, NeverComputedKeepsItsFlag) {
  INIT_bool_EI* init = over<INIT_bool_EI>({bool_probe(1)});
  commit({init}, 1);
  EXPECT_EQ(init->first(), 1);
}

TEST(Init, NilClockEndsTheProcess) {
  INIT_bool_EI* init = over<INIT_bool_EI>({bool_probe(0, 4)});
  init->eval(1);
  EXPECT_EXIT(commit({init}, 1), testing::ExitedWithCode(1), "^clock takes on nil\n$");
}

}  // namespace
