// Leaf, output and operator items, and the evaluation protocol of the base
// class, on graphs built by hand.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "hand_graph.h"
#include "zorvik/random_funcs.h"

namespace {

// Each call gives a number not handed out before, starting at 101. Evaluation skips an item that
// already carries the step's number, so two runs over one graph with the same number would return
// the old result.
int fresh_step() {
  static int step = 100;
  return ++step;
}

// Value and nil code of an item after one evaluation at a fresh step.
struct Result {
  // Zero means defined; any other number is a nil code, and then the value fields only show what
  // the cell held before.
  int code;
  // Bool results are read here too, so tests of comparisons and connectives look at i.
  int i;
  double d;
};

// Evaluates through eval, so the operands are computed first, then copies the state out. The value
// is read even when the item is nil, which lets a test check that the cell was left alone. Extern
// results have no field here; their tests read the item itself after the run.
Result run(EvalItem* item) {
  item->eval(fresh_step());
  return {item->is_nil(), item->int_value(), item->type() == EI_DOUBLE ? item->double_value() : 0.0};
}

double const kNaN = std::numeric_limits<double>::quiet_NaN();
double const kInf = std::numeric_limits<double>::infinity();

// ---- protocol of the base class

TEST(EvalProtocol, SharedOperandIsComputedOncePerStep) {
  // The leaf fills three operand slots: both of left and the first of right. At step 1 left is 3 +
  // 3 = 6 and right is 3 * 2 = 6, so top is 0 after a single compute of the leaf.
  ProbeItem* shared = int_probe(3);
  EvalItem* left = over<PLUS_int_EI>({shared, shared});
  EvalItem* right = over<TIMES_int_EI>({shared, int_probe(2)});
  EvalItem* top = over<MINUS_int_EI>({left, right});
  top->eval(1);
  EXPECT_EQ(shared->computes, 1);
  EXPECT_EQ(top->int_value(), 0);
  // Same step again: nothing is computed, even though the leaf changed.
  shared->i = 10;
  top->eval(1);
  EXPECT_EQ(shared->computes, 1);
  EXPECT_EQ(top->int_value(), 0);
  top->eval(2);
  EXPECT_EQ(shared->computes, 2);
  EXPECT_EQ(top->int_value(), 0);  // 20 - 20
  EXPECT_EQ(left->int_value(), 20);
}

// A new item starts with nil code 1 and mark 0, and its cell holds zero or null, so reading it
// before the first evaluation is defined. loc_res must give the address of the same cell as the
// typed accessor.
TEST(EvalProtocol, FreshItemsAreNilWithDefinedCells) {
  EvalItem* b = make<OUTPUT_bool_EI>();
  EvalItem* i = make<PLUS_int_EI>();
  EvalItem* d = make<PLUS_double_EI>();
  EvalItem* s = make<COND_extern_EI>(9);
  for (EvalItem* item : {b, i, d, s}) {
    EXPECT_EQ(item->is_nil(), 1);
    EXPECT_EQ(item->get_mark(), 0);
  }
  EXPECT_EQ(b->bool_value(), 0);
  EXPECT_EQ(i->int_value(), 0);
  EXPECT_EQ(d->double_value(), 0.0);
  EXPECT_EQ(s->extern_value(), nullptr);
  EXPECT_EQ(b->loc_res(), static_cast<void*>(b->bool_res()));
  EXPECT_EQ(d->loc_res(), static_cast<void*>(d->double_res()));
  EXPECT_EQ(s->loc_res(), static_cast<void*>(s->extern_res()));
}

// The nil code and the value are stored apart: set_nil changes only the code, while setting a
// value also clears the code. Outputs that keep their last value depend on this.
TEST(EvalProtocol, SetNilKeepsTheValueCell) {
  EvalItem* item = make<PLUS_int_EI>();
  item->set_int_value(7);
  item->set_nil(4);
  EXPECT_EQ(item->is_nil(), 4);
  EXPECT_EQ(item->int_value(), 7);
  item->set_int_value(8);
  EXPECT_EQ(item->is_nil(), 0);
  EXPECT_EQ(item->int_value(), 8);
}

// Mark 0 stands for "not evaluated since the last reset", and reset uses it to prune its descent.
// An evaluated item below such an item is therefore not reached from above and keeps its mark and
// value.
TEST(EvalProtocol, ResetStopsAtItemsNotEvaluatedSinceTheLastReset) {
  ProbeItem* never = int_probe(1);
  EvalItem* below = over<UMINUS_int_EI>({never});
  EvalItem* unevaluated = over<UMINUS_int_EI>({below});
  below->eval(3);  // evaluated, but under an item that never was
  ProbeItem* leaf = int_probe(5);
  EvalItem* top = over<PLUS_int_EI>({leaf, unevaluated});
  // Sets the mark of top alone, without evaluating, so that reset has something to do at top and
  // then meets mark 0 at both operands.
  top->mark(3);
  unevaluated->reset();  // mark 0: not touched, its operands not visited
  EXPECT_EQ(below->get_mark(), 3);
  EXPECT_EQ(below->is_nil(), 0);
  top->reset();
  EXPECT_EQ(top->get_mark(), 0);
  EXPECT_EQ(top->is_nil(), 1);
  EXPECT_EQ(below->get_mark(), 3);
}

// A new run may count its steps from 1 again. Reset has to bring the marks of the operands back to
// 0 as well; a leaf still carrying 1 would be skipped and top would stay at -4.
TEST(EvalProtocol, ResetThenSameStepNumberComputesAfresh) {
  ProbeItem* leaf = int_probe(4);
  EvalItem* top = over<UMINUS_int_EI>({leaf});
  top->eval(1);
  leaf->i = 6;
  top->reset();
  EXPECT_EQ(leaf->get_mark(), 0);
  top->eval(1);
  EXPECT_EQ(top->int_value(), -6);
  EXPECT_EQ(leaf->computes, 2);
}

// reset_mark writes the given number downwards and takes an item that already has it as the end of
// the work. With marks 5, 4, 5 from top to leaf, reset_mark(4) changes only top; reset_mark(7)
// then finds no 7 on the way and reaches the leaf.
TEST(EvalProtocol, ResetMarkStopsAtItemsCarryingTheStep) {
  ProbeItem* leaf = int_probe(1);
  EvalItem* mid = over<UMINUS_int_EI>({leaf});
  EvalItem* top = over<UMINUS_int_EI>({mid});
  top->eval(5);
  mid->mark(4);  // already carries 4: the descent stops here
  top->reset_mark(4);
  EXPECT_EQ(top->get_mark(), 4);
  EXPECT_EQ(leaf->get_mark(), 5);
  top->reset_mark(7);
  EXPECT_EQ(leaf->get_mark(), 7);
}

// Each EXPECT_EXIT runs its call in a child process, so the test goes on after calls that exit.
TEST(EvalProtocol, BaseOperationsThatAClassDoesNotProvideEndTheProcess) {
  EvalItem* base = make<EvalItem>(EI_INT, 0);
  EXPECT_EXIT(base->compute(1), testing::ExitedWithCode(1), "EvalItem::compute is only virtual\n");
  EXPECT_EXIT(base->compute_next(1), testing::ExitedWithCode(1), "EvalItem::compute_next only virtual\n");
  EXPECT_EXIT(base->rewrite(), testing::ExitedWithCode(1), "EvalItem::rewrite only virtual\n");
  EXPECT_EQ(base->is_bottom(), 0);
  // Unlike the operations above, this one only prints a message and returns -1, so the stream is
  // captured in this process.
  testing::internal::CaptureStderr();
  EXPECT_EQ(base->extern_type_name(), -1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("EvalItem:extern_type_name: called on non extern type"),
            std::string::npos);
  // 7 is a type for which loc_res has no cell to offer; the answer is null and the process goes
  // on.
  EXPECT_EQ(make<EvalItem>(static_cast<EvalItemType>(7), 0)->loc_res(), nullptr);
}

// The symbol is the last constructor argument in each of these classes. For the input it follows
// the identifier and for the constant it follows the value.
TEST(EvalProtocol, ExternItemsAnswerTheirTypeSymbol) {
  EXPECT_EQ(make<INPUT_extern_EI>(3, 11)->extern_type_name(), 11);
  EXPECT_EQ(make<CONST_extern_EI>("a", 12)->extern_type_name(), 12);
  EXPECT_EQ(make<OUTPUT_extern_EI>(13)->extern_type_name(), 13);
  EXPECT_EQ(make<COND_extern_EI>(14)->extern_type_name(), 14);
  EXPECT_EQ(make<EQ_extern_EI>(15)->extern_type_name(), 15);
  EXPECT_EQ(make<NE_extern_EI>(16)->extern_type_name(), 16);
  EXPECT_EQ(make<BLAST_extern_EI>(17)->extern_type_name(), 17);
}

// Cells are added at the front, and length counts the cell it is called on and those behind it.
// The static head keeps the whole list reachable when the process ends.
TEST(EvalProtocol, ListLengthCountsFromEachCell) {
  static EvalItemList* l;  // lists are never freed
  l = new EvalItemList(make<INIT_bool_EI>(), nullptr);
  l = new EvalItemList(make<INIT_bool_EI>(), l);
  l = new EvalItemList(make<INIT_bool_EI>(), l);
  EXPECT_EQ(l->length(), 3);
  EXPECT_EQ(l->tail()->length(), 2);
  EXPECT_EQ(l->tail()->tail()->tail(), nullptr);
}

// A chain far deeper than the C stack could follow recursively.
TEST(EvalProtocol, DeepChainsAreEvaluatedResetAndRemarkedWithoutRecursion) {
  int const depth = 300000;
  ProbeItem* leaf = int_probe(1);
  EvalItem* one = make<CONST_int_EI>(1);
  EvalItem* top = leaf;
  // The previous top becomes the first operand, so the leaf lies 300000 levels down. Each level
  // adds 1, which gives 1 + 300000 at the top.
  for (int k = 0; k < depth; ++k) top = over<PLUS_int_EI>({top, one});
  top->eval(1);
  EXPECT_EQ(top->is_nil(), 0);
  EXPECT_EQ(top->int_value(), depth + 1);
  leaf->i = 2;
  // Takes the mark 1 off the whole chain, so that evaluating at step 1 again computes afresh and
  // picks up the new leaf value. Without it the old sum would stay.
  top->reset_mark(0);
  top->eval(1);
  EXPECT_EQ(top->int_value(), depth + 2);
  top->reset();
  EXPECT_EQ(leaf->get_mark(), 0);
  EXPECT_EQ(top->is_nil(), 1);
  // The code has to pass unchanged through every addition on the way up.
  leaf->code = 4;
  top->eval(2);
  EXPECT_EQ(top->is_nil(), 4);
}

// ---- leaves and outputs

TEST(Leaves, InputWrittenOnceStaysDefined) {
  // Writing through int_res fills the cell but does not touch the nil code; the next eval makes
  // the input defined. One write is enough for later steps, since evaluation leaves the cell as it
  // is.
  INPUT_int_EI* in = make<INPUT_int_EI>(3);
  EXPECT_EQ(in->ident(), 3);
  EXPECT_EQ(in->is_nil(), 1);
  *in->int_res() = 5;
  for (int step = 1; step <= 3; ++step) {
    in->eval(step);
    EXPECT_EQ(in->is_nil(), 0);
    EXPECT_EQ(in->int_value(), 5);
  }
  INPUT_double_EI* d = make<INPUT_double_EI>(4);
  *d->double_res() = 2.5;
  d->eval(1);
  EXPECT_EQ(d->double_value(), 2.5);
  INPUT_extern_EI* s = make<INPUT_extern_EI>(5, 6);
  static char const name[] = "red";
  *s->extern_res() = name;
  s->eval(1);
  EXPECT_EQ(s->extern_value(), name);
}

// A constant built from a number or an extern value is defined, while one built from a name alone
// is nil with code 1. Reset turns other items nil but must restore each constant to the state it
// was built with, or the second round would see different values.
TEST(Leaves, ConstantsKeepTheirStateThroughResets) {
  EvalItem* valued = make<CONST_int_EI>(42);
  EvalItem* unknown = make<CONST_int_EI>("k");
  EvalItem* real = make<CONST_double_EI>(0.5);
  EvalItem* unknown_bool = make<CONST_bool_EI>("b");
  static char const red[] = "red";
  EvalItem* name = make<CONST_extern_EI>(red, 3);
  // The two int constants are evaluated and reset only through this conditional, so the checks
  // below also cover constants reached as operands.
  EvalItem* top = over<COND_int_EI>({make<CONST_bool_EI>(1), valued, unknown});
  for (int round = 0; round < 3; ++round) {
    for (EvalItem* c : {top, real, unknown_bool, name}) c->eval(1);
    EXPECT_EQ(valued->is_nil(), 0);
    EXPECT_EQ(valued->int_value(), 42);
    EXPECT_EQ(unknown->is_nil(), 1);
    EXPECT_EQ(unknown_bool->is_nil(), 1);
    EXPECT_EQ(real->double_value(), 0.5);
    EXPECT_EQ(name->is_nil(), 0);
    EXPECT_EQ(name->extern_value(), red);
    for (EvalItem* c : {top, real, unknown_bool, name}) c->reset();
    EXPECT_EQ(valued->is_nil(), 0);
    EXPECT_EQ(unknown->is_nil(), 1);
    EXPECT_EQ(name->is_nil(), 0);
  }
}

// Operand 0 is the value and operand 1 the clock. A false clock makes is_bottom true and leaves
// both the cell and the nil code of the last present step untouched; a true clock takes over the
// value's state.
TEST(Outputs, ClockDecidesPresence) {
  ProbeItem* value = int_probe(7);
  ProbeItem* clock = bool_probe(0);
  OUTPUT_int_EI* out = over<OUTPUT_int_EI>({value, clock});
  out->eval(1);  // absent at step 1: still nil from its creation
  EXPECT_TRUE(out->is_bottom());
  EXPECT_EQ(out->is_nil(), 1);
  clock->i = 1;
  out->eval(2);
  EXPECT_FALSE(out->is_bottom());
  EXPECT_EQ(out->is_nil(), 0);
  EXPECT_EQ(out->int_value(), 7);
  clock->i = 0;
  value->i = 8;
  out->eval(3);  // absent: keeps 7, defined
  EXPECT_TRUE(out->is_bottom());
  EXPECT_EQ(out->is_nil(), 0);
  EXPECT_EQ(out->int_value(), 7);
  value->code = 4;
  out->eval(4);  // a division by zero on an absent flow shows nothing
  EXPECT_TRUE(out->is_bottom());
  EXPECT_EQ(out->is_nil(), 0);
  clock->i = 1;
  // Present again, now with a nil value: the code 4 is taken over, but the cell still holds the 7
  // copied at step 2, because a nil result writes no value.
  out->eval(5);
  EXPECT_FALSE(out->is_bottom());
  EXPECT_EQ(out->is_nil(), 4);
  EXPECT_EQ(out->int_value(), 7);
}

TEST(Outputs, EveryTypeCopiesItsValue) {
  EvalItem* t = make<CONST_bool_EI>(1);
  OUTPUT_bool_EI* b = over<OUTPUT_bool_EI>({make<CONST_bool_EI>(1), t});
  OUTPUT_double_EI* d = over<OUTPUT_double_EI>({make<CONST_double_EI>(-1.5), t});
  static char const red[] = "red";
  OUTPUT_extern_EI* s = over<OUTPUT_extern_EI>({make<CONST_extern_EI>(red, 2), t}, 2);
  // The vector type is spelled out because the three pointers have different types, from which a
  // plain braced list could not deduce one.
  for (EvalItem* o : std::vector<EvalItem*>{b, d, s}) o->eval(1);
  EXPECT_EQ(b->bool_value(), 1);
  EXPECT_EQ(d->double_value(), -1.5);
  EXPECT_EQ(s->extern_value(), red);
}

// The clock probe has code 1, so its 1 never counts as true. The pattern is anchored at both ends
// and allows no other output on the error stream.
TEST(Outputs, NilClockEndsTheProcess) {
  OUTPUT_int_EI* out = over<OUTPUT_int_EI>({int_probe(1), bool_probe(1, 1)});
  EXPECT_EXIT(out->eval(1), testing::ExitedWithCode(1), "^clock takes on nil\n$");
}

// ---- operators

struct IntCase {
  char const* what;
  // A function instead of an item, so that the table can name classes of different types and each
  // case gets a new item.
  EvalItem* (*make_item)();
  // When a code is not zero, the probe sets only nil and the number beside it never reaches the
  // operand's cell.
  int a, code_a, b, code_b;
  int code;    // expected nil code
  int result;  // expected value when defined
};

// Returns the base pointer so that every instance has the one signature IntCase asks for; a
// pointer to make itself would return a different type for each class.
template <class T>
EvalItem* make_op() {
  return make<T>();
}

TEST(Operators, IntegerArithmeticWrapsAndDividesSafely) {
  // Results wrap modulo 2^32: 65536 * 65536 is 2^32 and leaves 0. A zero divisor gives code 4, but
  // only under a defined dividend; with a nil dividend the operand's code 1 passes alone. Codes 4
  // and 1 from two operands combine to 5.
  IntCase const cases[] = {
      {"sum wraps", make_op<PLUS_int_EI>, INT_MAX, 0, 1, 0, 0, INT_MIN},
      {"difference wraps", make_op<MINUS_int_EI>, INT_MIN, 0, 1, 0, 0, INT_MAX},
      {"product wraps", make_op<TIMES_int_EI>, 65536, 0, 65536, 0, 0, 0},
      {"product of INT_MIN by -1", make_op<TIMES_int_EI>, INT_MIN, 0, -1, 0, 0, INT_MIN},
      {"quotient toward zero", make_op<DIV_int_EI>, 7, 0, -2, 0, 0, -3},
      {"negative quotient toward zero", make_op<DIV_int_EI>, -7, 0, 2, 0, 0, -3},
      {"INT_MIN div -1", make_op<DIV_int_EI>, INT_MIN, 0, -1, 0, 0, INT_MIN},
      {"remainder of a negative dividend", make_op<MOD_int_EI>, -7, 0, 2, 0, 0, -1},
      {"remainder by a negative divisor", make_op<MOD_int_EI>, 7, 0, -2, 0, 0, 1},
      {"INT_MIN mod -1", make_op<MOD_int_EI>, INT_MIN, 0, -1, 0, 0, 0},
      {"division by zero", make_op<DIV_int_EI>, 7, 0, 0, 0, 4, 0},
      {"modulo by zero", make_op<MOD_int_EI>, 0, 0, 0, 0, 4, 0},
      {"zero divisor under a nil dividend", make_op<DIV_int_EI>, 7, 1, 0, 0, 1, 0},
      {"nil and division by zero meet", make_op<PLUS_int_EI>, 1, 4, 2, 1, 5, 0},
      {"strict on the second operand", make_op<MINUS_int_EI>, 1, 0, 2, 1, 1, 0},
      {"comparison", make_op<LT_int_EI>, -1, 0, 0, 0, 0, 1},
      {"comparison", make_op<GE_int_EI>, -1, 0, 0, 0, 0, 0},
      {"comparison", make_op<LE_int_EI>, 3, 0, 3, 0, 0, 1},
      {"comparison", make_op<GT_int_EI>, 3, 0, 3, 0, 0, 0},
      {"comparison", make_op<EQ_int_EI>, 3, 0, 3, 0, 0, 1},
      {"comparison", make_op<NE_int_EI>, 3, 0, 3, 0, 0, 0},
      {"nil comparison", make_op<EQ_int_EI>, 3, 4, 3, 0, 4, 0},
  };
  for (IntCase const& c : cases) {
    EvalItem* item = c.make_item();
    item->set_int_value(-99);  // shows that a nil result leaves the cell alone
    item->set_operand(0, int_probe(c.a, c.code_a));
    item->set_operand(1, int_probe(c.b, c.code_b));
    Result r = run(item);
    EXPECT_EQ(r.code, c.code) << c.what;
    EXPECT_EQ(r.i, c.code ? -99 : c.result) << c.what;
  }
}

TEST(Operators, UnaryIntegerAndConversions) {
  EXPECT_EQ(run(over<UMINUS_int_EI>({int_probe(INT_MIN)})).i, INT_MIN);
  EXPECT_EQ(run(over<UMINUS_int_EI>({int_probe(5)})).i, -5);
  EXPECT_EQ(run(over<UMINUS_int_EI>({int_probe(5, 4)})).code, 4);
  EXPECT_EQ(run(over<INT2REAL_double_EI>({int_probe(INT_MIN)})).d, -2147483648.0);
  // The fraction is cut off before the range matters: 2147483647.9 becomes INT_MAX and still fits,
  // while 2147483648.0 does not. NaN, infinities and values out of range give INT_MIN as a defined
  // result, not nil.
  struct {
    double in;
    int out;
  } const conversions[] = {
      {-2.7, -2},           {2.7, 2},           {3.0e10, INT_MIN},   {-3.0e10, INT_MIN},
      {kNaN, INT_MIN},      {kInf, INT_MIN},    {-kInf, INT_MIN},    {2147483647.9, INT_MAX},
      {2147483648.0, INT_MIN}, {-2147483648.9, INT_MIN}, {-2147483647.9, -2147483647},
  };
  for (auto const& c : conversions) {
    Result r = run(over<REAL2INT_int_EI>({double_probe(c.in)}));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.i, c.out) << c.in;
  }
}

TEST(Operators, RealArithmeticFollowsIeee) {
  // Expects a new item for each call and gives it two new probes, so no case sees state from
  // another.
  auto bin = [](EvalItem* item, double a, double b) {
    item->set_operand(0, double_probe(a));
    item->set_operand(1, double_probe(b));
    return run(item);
  };
  // A zero divisor of either sign is nil with code 4, where IEEE division would give an infinity.
  EXPECT_EQ(bin(make<DIV_double_EI>(), 1.0, -0.0).code, 4);
  EXPECT_EQ(bin(make<DIV_double_EI>(), 1.0, 0.0).code, 4);
  EXPECT_EQ(bin(make<DIV_double_EI>(), 1.0, 4.0).d, 0.25);
  // NaN is an ordinary defined value here. Only a zero divisor or a nil operand makes a quotient
  // nil.
  EXPECT_EQ(bin(make<DIV_double_EI>(), kInf, kInf).code, 0);
  EXPECT_TRUE(std::isnan(bin(make<DIV_double_EI>(), kInf, kInf).d));
  // The divisor is tiny but not zero, so the division is carried out and overflows to infinity.
  EXPECT_EQ(bin(make<DIV_double_EI>(), 1.0, 1e-320).d, kInf);
  EXPECT_EQ(bin(make<PLUS_double_EI>(), 0.5, 0.25).d, 0.75);
  EXPECT_EQ(bin(make<MINUS_double_EI>(), 0.5, 0.25).d, 0.25);
  EXPECT_EQ(bin(make<TIMES_double_EI>(), 0.5, 0.25).d, 0.125);
  EXPECT_EQ(bin(make<NE_double_EI>(), kNaN, kNaN).i, 1);
  EXPECT_EQ(bin(make<EQ_double_EI>(), kNaN, kNaN).i, 0);
  EXPECT_EQ(bin(make<LT_double_EI>(), kNaN, 1.0).i, 0);
  EXPECT_EQ(bin(make<LE_double_EI>(), kNaN, 1.0).i, 0);
  EXPECT_EQ(bin(make<GT_double_EI>(), kNaN, 1.0).i, 0);
  EXPECT_EQ(bin(make<GE_double_EI>(), kNaN, 1.0).i, 0);
  EXPECT_EQ(bin(make<LE_double_EI>(), 1.0, 1.0).i, 1);
  EXPECT_EQ(bin(make<EQ_double_EI>(), 0.0, -0.0).i, 1);
  // Negation must flip the sign bit. Subtracting from 0.0 would give +0.0, and comparing with ==
  // could not tell the two zeros apart.
  EXPECT_TRUE(std::signbit(run(over<UMINUS_double_EI>({double_probe(0.0)})).d));
  EvalItem* nil_div = over<DIV_double_EI>({double_probe(1.0, 1), double_probe(0.0)});
  EXPECT_EQ(run(nil_div).code, 1);
}

// The nil tables of the three non-strict connectives. F, T: defined false
// and true; A, B: nil with code 1 (first operand) or 4 (second operand).
TEST(Operators, AndOrImplNilTables) {
  // F and T equal 0 and 1, so they serve directly as operand values; N is a third state for a nil
  // operand.
  enum { F, T, N };
  struct Row {
    int a, b;
    int and_code, and_value, or_code, or_value, impl_code, impl_value;
  } const rows[] = {
      {F, F, 0, 0, 0, 0, 0, 1}, {F, T, 0, 0, 0, 1, 0, 1}, {T, F, 0, 0, 0, 1, 0, 0},
      {T, T, 0, 1, 0, 1, 0, 1}, {N, F, 0, 0, 1, 0, 1, 0}, {N, T, 1, 0, 0, 1, 0, 1},
      {N, N, 5, 0, 5, 0, 5, 0}, {F, N, 0, 0, 4, 0, 0, 1}, {T, N, 4, 0, 0, 1, 4, 0},
  };
  // The code tells the operands apart: 1 comes from the first and 4 from the second, so a result
  // shows whose nil got through. False and nil gives a defined false; true and nil passes the nil
  // operand's code.
  auto operand = [](int v, int code) { return v == N ? bool_probe(1, code) : bool_probe(v); };
  for (Row const& r : rows) {
    EvalItem* items[3] = {make<AND_bool_EI>(), make<OR_bool_EI>(), make<IMPL_bool_EI>()};
    int const codes[3] = {r.and_code, r.or_code, r.impl_code};
    int const values[3] = {r.and_value, r.or_value, r.impl_value};
    for (int k = 0; k < 3; ++k) {
      items[k]->set_int_value(-1);
      items[k]->set_operand(0, operand(r.a, 1));
      items[k]->set_operand(1, operand(r.b, 4));
      Result res = run(items[k]);
      EXPECT_EQ(res.code, codes[k]) << "connective " << k << " a=" << r.a << " b=" << r.b;
      // Under a nil code the table's value column is only a filler, so it is not compared.
      if (!codes[k]) {
        EXPECT_EQ(res.i, values[k]) << "connective " << k << " a=" << r.a << " b=" << r.b;
      }
    }
  }
}

TEST(Operators, ConditionalIgnoresTheBranchNotTaken) {
  // True condition: the else branch divides by zero and does not matter.
  EXPECT_EQ(run(over<COND_int_EI>({bool_probe(1), int_probe(3), int_probe(0, 4)})).code, 0);
  EXPECT_EQ(run(over<COND_int_EI>({bool_probe(1), int_probe(3), int_probe(0, 4)})).i, 3);
  EXPECT_EQ(run(over<COND_int_EI>({bool_probe(0), int_probe(3, 1), int_probe(9)})).i, 9);
  // The chosen branch passes its own code alone.
  EXPECT_EQ(run(over<COND_int_EI>({bool_probe(0), int_probe(3, 1), int_probe(0, 4)})).code, 4);
  // A nil condition wins even when both branches agree.
  EXPECT_EQ(run(over<COND_int_EI>({bool_probe(1, 4), int_probe(3), int_probe(3)})).code, 4);
  EXPECT_EQ(run(over<COND_double_EI>({bool_probe(0), double_probe(1.0), double_probe(2.0)})).d, 2.0);
  EXPECT_EQ(run(over<COND_bool_EI>({bool_probe(1), bool_probe(1), bool_probe(0)})).i, 1);
  static char const a[] = "a", b[] = "b";
  EvalItem* s = over<COND_extern_EI>({bool_probe(0), extern_probe(a), extern_probe(b)}, 1);
  // The result is dropped because Result cannot hold an extern value; the run is needed only to
  // fill the cell read next.
  run(s);
  EXPECT_EQ(s->extern_value(), b);
}

// The choice is made after all operands are computed. The branch not taken has no say in the
// result, yet it is evaluated in the step like the other operands.
TEST(Operators, ConditionalEvaluatesAllOperands) {
  ProbeItem* untaken = int_probe(1);
  EvalItem* c = over<COND_int_EI>({bool_probe(1), int_probe(2), untaken});
  run(c);
  EXPECT_EQ(untaken->computes, 1);
}

TEST(Operators, BooleanOperators) {
  EXPECT_EQ(run(over<NOT_bool_EI>({bool_probe(0)})).i, 1);
  EXPECT_EQ(run(over<NOT_bool_EI>({bool_probe(1)})).i, 0);
  EXPECT_EQ(run(over<NOT_bool_EI>({bool_probe(1, 4)})).code, 4);
  EXPECT_EQ(run(over<EQ_bool_EI>({bool_probe(1), bool_probe(1)})).i, 1);
  EXPECT_EQ(run(over<NE_bool_EI>({bool_probe(1), bool_probe(0)})).i, 1);
  EXPECT_EQ(run(over<NE_bool_EI>({bool_probe(1, 1), bool_probe(0)})).code, 1);
  struct {
    std::vector<int> values;
    // diese is true when at most one operand is true, nor when none is: {0, 1, 0} gives 1 and 0,
    // {1, 0, 1} gives 0 and 0.
    int diese, nor;
  } const counts[] = {
      {{0, 0, 0}, 1, 1}, {{0, 1, 0}, 1, 0}, {{1, 0, 1}, 0, 0}, {{1}, 1, 0}, {{1, 1, 1, 1}, 0, 0},
  };
  for (auto const& c : counts) {
    std::vector<EvalItem*> ops;
    for (int v : c.values) ops.push_back(bool_probe(v));
    // These operators take their operand count at construction, so it must match the number of
    // operands set afterwards.
    int n = static_cast<int>(ops.size());
    EXPECT_EQ(run(over<DIESE_bool_EI>(ops, n)).i, c.diese);
    EXPECT_EQ(run(over<NOR_bool_EI>(ops, n)).i, c.nor);
  }
  EvalItem* nil_nor = over<NOR_bool_EI>({bool_probe(1, 1), bool_probe(0), bool_probe(0, 4)}, 3);
  EXPECT_EQ(run(nil_nor).code, 5);
}

TEST(Operators, ExternValuesCompareByIdentity) {
  // Two arrays are two objects with different addresses despite equal text. String literals would
  // not do, since equal ones may share one address.
  static char const red[] = "red";
  static char const other_red[] = "red";
  EXPECT_EQ(run(over<EQ_extern_EI>({extern_probe(red), make<CONST_extern_EI>(red, 1)}, 1)).i, 1);
  EXPECT_EQ(run(over<EQ_extern_EI>({extern_probe(red), extern_probe(other_red)}, 1)).i, 0);
  EXPECT_EQ(run(over<NE_extern_EI>({extern_probe(red), extern_probe(other_red)}, 1)).i, 1);
  EXPECT_EQ(run(over<NE_extern_EI>({extern_probe(red, 1), extern_probe(red)}, 1)).code, 1);
}

// With a 64-bit long the result lies above the int range. The item keeps the low 32 bits: 2^32 + 2
// * 5 becomes 10.
long far_result(long a, long b) { return (1L << 32) + a * b; }
double hypotenuse(double a, double b) { return std::sqrt(a * a + b * b); }
// Returns a true value other than 1, to show that a bool item stores 1 for any nonzero result.
int always_true(int) { return 7; }
// A NaN from a function stays a defined value; nil comes only from the operands.
double never_nil(double) { return kNaN; }

TEST(Operators, PredefinedFunctions) {
  EXPECT_EQ(run(over<BFUNC_int_EI>({int_probe(3), int_probe(3)}, random_int)).i, 3);
  EXPECT_EQ(run(over<BFUNC_int_EI>({int_probe(2), int_probe(5)}, far_result)).i, 10);
  EXPECT_EQ(run(over<BFUNC_int_EI>({int_probe(2), int_probe(5, 4)}, far_result)).code, 4);
  EXPECT_EQ(run(over<BFUNC_double_EI>({double_probe(3), double_probe(4)}, hypotenuse)).d, 5.0);
  EXPECT_EQ(run(over<UFUNC_bool_EI>({bool_probe(0)}, always_true)).i, 1);
  EXPECT_EQ(run(over<UFUNC_bool_EI>({bool_probe(0, 1)}, always_true)).code, 1);
  Result nan = run(over<UFUNC_double_EI>({double_probe(1.0)}, never_nil));
  EXPECT_EQ(nan.code, 0);
  EXPECT_TRUE(std::isnan(nan.d));
  EXPECT_EQ(run(over<UFUNC_double_EI>({double_probe(-2.0)}, ::fabs)).d, 2.0);
}

// The number of values is high - low + 1. For (10, 0) it is -9, and a remainder by -9 of a
// non-negative number lies in 0 .. 8, hence 10 .. 18.
TEST(RandomFunctions, BoundsAndZeroModulus) {
  for (int k = 0; k < 200; ++k) {
    EXPECT_EQ(random_int(3, 3), 3);
    long r = random_int(1, 6);
    EXPECT_GE(r, 1);
    EXPECT_LE(r, 6);
    long wide = random_int(10, 0);  // negative modulus: 10 .. 18
    EXPECT_GE(wide, 10);
    EXPECT_LE(wide, 18);
    int b = random_bool(k);
    EXPECT_TRUE(b == 0 || b == 1);
  }
  // Here 4 - 5 + 1 is 0, which cannot be a divisor; the lower bound is returned instead. The next
  // call meets the same case at the edge of the int range.
  EXPECT_EQ(random_int(5, 4), 5);
  EXPECT_EQ(random_int(INT_MIN, INT_MIN - 1L), INT_MIN);
  // The full int range has 2^32 values, a count that fits in a 64-bit long but not in an int.
  long extreme = random_int(-2147483648L, 2147483647L);
  EXPECT_GE(extreme, -2147483648L);
  EXPECT_LE(extreme, 2147483647L);
}

}  // namespace
