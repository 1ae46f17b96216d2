// The reaction protocol of Zorvik on graphs built by hand: a counter
// n = (0 -> pre(n)) + step input, an output that divides by zero, and an
// assertion over the input.
#include <gtest/gtest.h>

#include <climits>

#include "hand_graph.h"
#include "zorvik/zorvik.h"

namespace {

// An interpreter whose graph a test wires by hand.
class HandZorvik : public Zorvik {
 public:
  HandZorvik() {
    // Inputs: inc (int). Outputs: n, 10 div inc. Assertion: inc >= 0.
    INPUT_int_EI* inc = make<INPUT_int_EI>(1);
    EvalItem* t = make<CONST_bool_EI>(1);
    init = over<INIT_bool_EI>({t});
    last = make<BLAST_int_EI>();
    EvalItem* prev = over<COND_int_EI>({init, make<CONST_int_EI>(0), last});
    sum = over<PLUS_int_EI>({prev, inc});
    last->set_operand(0, sum);
    last->set_operand(1, t);
    EvalItem* ratio = over<DIV_int_EI>({make<CONST_int_EI>(10), inc});
    EvalItem* check = over<GE_int_EI>({inc, make<CONST_int_EI>(0)});
    EvalItem* nil_check = over<DIV_int_EI>({inc, inc});
    nb_input_items = 1;
    nb_output_items = 2;
    nb_assert_items = 2;
    nb_local_items = 2;
    input_items = new EvalItem*[1]{inc};
    output_items = new EvalItem*[2]{over<OUTPUT_int_EI>({sum, t}), over<OUTPUT_int_EI>({ratio, t})};
    assert_items = new EvalItem*[2]{over<OUTPUT_bool_EI>({check, t}),
                                    over<OUTPUT_bool_EI>({over<EQ_int_EI>({nil_check, make<CONST_int_EI>(1)}), t})};
    local_items = new EvalItem*[2]{sum, nullptr};
    memories = new EvalItemList(init, new EvalItemList(last, nullptr));
  }

  // Runs one committed step with the given increment; returns n.
  int step_with(int increment) {
    *input_int_loc(0) = increment;
    init_step();
    EXPECT_EQ(eval_output(0), ZORVIK_DEFINED);
    int n = *static_cast<int*>(output_loc(0));
    end_step();
    return n;
  }

  void jump_to_step(int step) { current_step = step; }

  EvalItem* init;
  BLAST_int_EI* last;
  EvalItem* sum;
};

HandZorvik* hand() {
  static std::vector<HandZorvik*>* keep = new std::vector<HandZorvik*>;  // never freed
  keep->push_back(new HandZorvik);
  return keep->back();
}

TEST(Protocol, StepsCountFromOne) {
  HandZorvik* z = hand();
  EXPECT_EQ(z->step(), 0);
  EXPECT_EQ(z->stepping(), 0);
  EXPECT_EQ(z->step_with(2), 2);
  EXPECT_EQ(z->step(), 1);
  EXPECT_EQ(z->stepping(), 0);
  EXPECT_EQ(z->step_with(3), 5);
  EXPECT_EQ(z->step_with(-1), 4);
}

TEST(Protocol, EvaluatingTwiceInAStepComputesOnce) {
  HandZorvik* z = hand();
  *z->input_int_loc(0) = 2;
  z->init_step();
  EXPECT_EQ(z->stepping(), 1);
  EXPECT_EQ(z->eval_output(0), ZORVIK_DEFINED);
  *z->input_int_loc(0) = 7;  // written in between: not seen in this step
  EXPECT_EQ(z->eval_output(0), ZORVIK_DEFINED);
  EXPECT_EQ(*static_cast<int*>(z->output_loc(0)), 2);
  z->end_step();
  EXPECT_EQ(z->step_with(7), 9);
}

TEST(Protocol, AbortKeepsTheStepNumberAndTheMemories) {
  HandZorvik* z = hand();
  EXPECT_EQ(z->abort_step(), 1);  // no step open
  EXPECT_EQ(z->step(), 0);
  EXPECT_EQ(z->step_with(1), 1);
  EXPECT_EQ(z->step_with(1), 2);
  *z->input_int_loc(0) = 100;
  z->init_step();
  EXPECT_EQ(z->eval_output(0), ZORVIK_DEFINED);
  EXPECT_EQ(*static_cast<int*>(z->output_loc(0)), 102);
  EXPECT_EQ(z->abort_step(), 0);
  EXPECT_EQ(z->step(), 2);
  EXPECT_EQ(z->stepping(), 0);
  EXPECT_EQ(z->abort_step(), 1);
  // The same step again, from new inputs, over the memories of step 2.
  EXPECT_EQ(z->step_with(5), 7);
  EXPECT_EQ(z->step(), 3);
}

TEST(Protocol, StepCounterStartsOverBeforeItOverflows) {
  HandZorvik* z = hand();
  EXPECT_EQ(z->step_with(1), 1);
  z->jump_to_step(INT_MAX - 1);
  EXPECT_EQ(z->step_with(1), 2);
  EXPECT_EQ(z->step(), INT_MAX);
  // The marks of step INT_MAX must not pass for those of the new step 1.
  EXPECT_EQ(z->step_with(1), 3);
  EXPECT_EQ(z->step(), 1);
  EXPECT_EQ(z->step_with(2), 5);
}

TEST(Protocol, AbortingTheFirstStepStartsOverAtOne) {
  HandZorvik* z = hand();
  *z->input_int_loc(0) = 4;
  z->init_step();
  EXPECT_EQ(z->eval_output(0), ZORVIK_DEFINED);
  EXPECT_EQ(z->abort_step(), 0);
  EXPECT_EQ(z->step(), 0);
  EXPECT_EQ(z->step_with(6), 6);  // computed anew: the first instant again
  EXPECT_EQ(z->step(), 1);
}

TEST(Protocol, StepLeftOpenIsSupersededWithoutMemoryUpdate) {
  HandZorvik* z = hand();
  EXPECT_EQ(z->step_with(1), 1);
  *z->input_int_loc(0) = 50;
  z->init_step();
  EXPECT_EQ(z->eval_output(0), ZORVIK_DEFINED);
  EXPECT_EQ(z->step_with(2), 3);
  EXPECT_EQ(z->step(), 3);
}

TEST(Protocol, ResetRestoresTheHistory) {
  HandZorvik* z = hand();
  z->reset_history();  // before any step: only the counters
  EXPECT_EQ(z->step(), 0);
  for (int k = 0; k < 4; ++k) z->step_with(3);
  EXPECT_EQ(z->init->bool_value(), 0);
  z->init_step();
  z->reset_history();  // also closes an open step
  EXPECT_EQ(z->step(), 0);
  EXPECT_EQ(z->stepping(), 0);
  EXPECT_EQ(z->last->is_nil(), 1);
  // The first instant again: init is true, so the counter restarts.
  EXPECT_EQ(z->step_with(5), 5);
  EXPECT_EQ(z->step(), 1);
  EXPECT_EQ(z->step_with(5), 10);
}

TEST(Protocol, CodesOfOutputsAssertionsAndLocals) {
  HandZorvik* z = hand();
  *z->input_int_loc(0) = 0;
  z->init_step();
  EXPECT_EQ(z->eval_assert(0), ZORVIK_ASSERT_HOLDS);
  EXPECT_EQ(z->eval_assert(1), ZORVIK_NIL);  // 0 div 0: nil, division included
  EXPECT_EQ(z->eval_output(1), ZORVIK_DIV_BY_ZERO);
  EXPECT_EQ(z->eval_output(0), ZORVIK_DEFINED);
  EXPECT_EQ(z->get_local_value(0), ZORVIK_DEFINED);
  EXPECT_EQ(z->get_local_value(1), ZORVIK_ABSENT);  // a local without item
  EXPECT_EQ(z->local_loc(1), nullptr);
  EXPECT_EQ(z->local_loc(0), z->sum->loc_res());
  z->end_step();
  *z->input_int_loc(0) = -2;
  z->init_step();
  EXPECT_EQ(z->eval_assert(0), ZORVIK_ASSERT_VIOLATED);
  EXPECT_EQ(z->eval_output(1), ZORVIK_DEFINED);
  EXPECT_EQ(*static_cast<int*>(z->output_loc(1)), -5);
  z->end_step();
}

TEST(Protocol, LocalValueIsReportedWithoutEvaluation) {
  HandZorvik* z = hand();
  *z->input_int_loc(0) = 1;
  z->init_step();
  EXPECT_EQ(z->get_local_value(0), ZORVIK_NIL);  // not evaluated yet in this interpreter
  z->eval_output(0);
  EXPECT_EQ(z->get_local_value(0), ZORVIK_DEFINED);
  z->end_step();
}

}  // namespace
