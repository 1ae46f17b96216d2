// The graph built from loaded programs: the item class of every kind, the
// sharing of items, the split of clocked roots, the memory list, the
// predefined functions, and every message and exit status of the builder.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "kettar/int_list.h"
#include "program_fixture.h"
#include "tarvex/net_interface.h"
#include "zorvik/leaf_items.h"
#include "zorvik/memory_items.h"
#include "zorvik/operator_items.h"

namespace {

// One output per operator or constant form, with the number in its name equal to its output index,
// so the tests below address an equation by that number: o13 is output 13. Inputs are counted the
// same way across the type groups: i and j are 0 and 1, r and s 2 and 3, a and b 4 and 5, c and d
// 6 and 7. Inserting an input or output shifts the indices used by both tests that load this
// program.
char const kOps[] = R"(
type color = (red, green, blue);
node ops(i, j: int; r, s: real; a, b: bool; c, d: color) returns (
  o0: int; o1: real; o2: int; o3: int; o4: bool; o5: bool; o6: bool; o7: bool;
  o8: bool; o9: bool; o10: real; o11: int; o12: color; o13: bool; o14: bool;
  o15: int; o16: real; o17: bool; o18: int; o19: real; o20: bool; o21: real;
  o22: color; o23: color; o24: real; o25: int; o26: bool; o27: bool; o28: bool;
  o29: bool; o30: int; o31: real; o32: bool; o33: bool; o34: bool; o35: int;
  o36: bool; o37: real; o38: bool);
let
  o0 = i / j;    o1 = r / s;    o2 = i div j;  o3 = i mod j;
  o4 = c = d;    o5 = c <> d;   o6 = a xor b;  o7 = a = b;
  o8 = r < s;    o9 = i >= j;   o10 = -r;      o11 = -i;
  o12 = if a then c else d;     o13 = #(a, b, a and b);
  o14 = nor(a, b);              o15 = int(r);  o16 = real(i);
  o17 = a => b;  o18 = i * j;   o19 = r - s;   o20 = not a;
  o21 = if a then r else s;     o22 = c;       o23 = red;
  o24 = 0.1;     o25 = 7;       o26 = true;    o27 = a or b;
  o28 = i <= j;  o29 = r > s;   o30 = i - j;   o31 = r * s;
  o32 = r = s;   o33 = i <> j;  o34 = i > j;   o35 = if b then i else j;
  o36 = if a then b else false; o37 = r + s;   o38 = r >= s;
tel
)";

// One row of the table: the output whose value item is examined, the label printed on failure, and
// the test on that item. The check is a std::function rather than a type because the rows for #
// and nor also count operands.
struct KindCase {
  int output;
  char const* what;
  std::function<bool(EvalItem*)> check;
};

// Turns the class test, a template over the expected type, into a value that a table row can hold.
template <class T>
std::function<bool(EvalItem*)> item_is() {
  return [](EvalItem* item) { return is<T>(item); };
}

// The class depends on the operator together with its operand types, so the same sign leads to
// different items: / on ints gives the same class as div, while on reals it gives DIV_double_EI.
// xor has no class of its own here and is expected as the <> of booleans, and enumerations go
// through the extern classes.
TEST(GraphBuilder, ItemClassFollowsKindAndTypes) {
  TestZorvik* z = load(kOps);
  ASSERT_NE(z, nullptr);
  KindCase const cases[] = {
      {0, "int /", item_is<DIV_int_EI>()},
      {1, "real /", item_is<DIV_double_EI>()},
      {2, "div", item_is<DIV_int_EI>()},
      {3, "mod", item_is<MOD_int_EI>()},
      {4, "= of an enumeration", item_is<EQ_extern_EI>()},
      {5, "<> of an enumeration", item_is<NE_extern_EI>()},
      {6, "xor", item_is<NE_bool_EI>()},
      {7, "= of booleans", item_is<EQ_bool_EI>()},
      {8, "< of reals", item_is<LT_double_EI>()},
      {9, ">= of ints", item_is<GE_int_EI>()},
      {10, "- of a real", item_is<UMINUS_double_EI>()},
      {11, "- of an int", item_is<UMINUS_int_EI>()},
      {12, "if of an enumeration", item_is<COND_extern_EI>()},
      {13, "#", [](EvalItem* e) { return is<DIESE_bool_EI>(e) && e->nb_operands() == 3; }},
      {14, "nor", [](EvalItem* e) { return is<NOR_bool_EI>(e) && e->nb_operands() == 2; }},
      {15, "int", item_is<REAL2INT_int_EI>()},
      {16, "real", item_is<INT2REAL_double_EI>()},
      {17, "=>", item_is<IMPL_bool_EI>()},
      {18, "* of ints", item_is<TIMES_int_EI>()},
      {19, "- of reals", item_is<MINUS_double_EI>()},
      {20, "not", item_is<NOT_bool_EI>()},
      {21, "if of reals", item_is<COND_double_EI>()},
      {22, "enumerated input", item_is<INPUT_extern_EI>()},
      {23, "enumeration constant", item_is<CONST_extern_EI>()},
      {24, "real literal", item_is<CONST_double_EI>()},
      {25, "int literal", item_is<CONST_int_EI>()},
      {26, "true", item_is<CONST_bool_EI>()},
      {27, "or", item_is<OR_bool_EI>()},
      {28, "<= of ints", item_is<LE_int_EI>()},
      {29, "> of reals", item_is<GT_double_EI>()},
      {30, "- of ints", item_is<MINUS_int_EI>()},
      {31, "* of reals", item_is<TIMES_double_EI>()},
      {32, "= of reals", item_is<EQ_double_EI>()},
      {33, "<> of ints", item_is<NE_int_EI>()},
      {34, "> of ints", item_is<GT_int_EI>()},
      {35, "if of ints", item_is<COND_int_EI>()},
      {36, "if of booleans", item_is<COND_bool_EI>()},
      {37, "+ of reals", item_is<PLUS_double_EI>()},
      {38, ">= of reals", item_is<GE_double_EI>()},
  };
  // The rows index outputs up to 38, so the count is asserted before the loop uses them.
  ASSERT_EQ(z->nb_outputs(), 39);
  for (KindCase const& c : cases) {
    // An output item is a wrapper with the value as operand 0 and the clock as operand 1, so the
    // operator's own item is one level down.
    EvalItem* value = z->output_item(c.output)->operand(0);
    // typeid on a dereferenced null pointer throws std::bad_typeid, hence the null test inside the
    // message.
    EXPECT_TRUE(c.check(value)) << c.what << ": " << (value ? typeid(*value).name() : "null");
  }
  // Types are compared by the number of their name in the symbol table. Asking for a name the
  // program already used has to give back the same number, and the comparisons below rest on that.
  int color = z->add_symbol("color");
  EXPECT_EQ(z->output_item(4)->operand(0)->extern_type_name(), color);
  EXPECT_EQ(z->output_item(12)->operand(0)->extern_type_name(), color);
  EXPECT_EQ(z->input_item(6)->extern_type_name(), color);
  EXPECT_TRUE(is<OUTPUT_extern_EI>(z->output_item(12)));
  EXPECT_EQ(z->output_item(12)->extern_type_name(), color);
  EXPECT_TRUE(is<OUTPUT_double_EI>(z->output_item(1)));
  EXPECT_TRUE(is<OUTPUT_bool_EI>(z->output_item(4)));
  EXPECT_TRUE(is<OUTPUT_int_EI>(z->output_item(0)));
  EXPECT_EQ(z->input_type(6), color);
  EXPECT_EQ(z->input_type(0), z->add_symbol("int"));
  EXPECT_EQ(z->input_type(2), z->add_symbol("real"));
  EXPECT_EQ(z->output_type(4), z->add_symbol("bool"));
  EXPECT_EQ(z->output_type(12), color);
}

// Extern values are pointers to symbol text, so this test follows pointers from the inputs through
// =, if and a constant to the outputs.
TEST(GraphBuilder, ConstantsAndExternValues) {
  TestZorvik* z = load(kOps);
  ASSERT_NE(z, nullptr);
  // The pointers must come from the symbol table of this program: equality is by address, and a
  // string literal with the same letters may live elsewhere.
  char const* green = z->symbol(z->add_symbol("green"));
  char const* red = z->symbol(z->add_symbol("red"));
  *z->input_extern_loc(6) = green;
  *z->input_extern_loc(7) = green;
  *z->input_bool_loc(4) = 1;
  z->init_step();
  // Each output is evaluated before its location is read. Starting at output 4 also leaves the
  // root order: eval_root sees a root other than next_root_, sets next_root_ to -1, and from then
  // on each requested root in this step is computed through its own eval.
  ASSERT_EQ(z->eval_output(4), ZORVIK_DEFINED);
  EXPECT_EQ(*static_cast<int*>(z->output_loc(4)), 1);  // green = green by identity
  ASSERT_EQ(z->eval_output(23), ZORVIK_DEFINED);
  EXPECT_EQ(*static_cast<char const**>(z->output_loc(23)), red);
  // Input 4 is a, set to 1, so the conditional takes its c branch.
  ASSERT_EQ(z->eval_output(12), ZORVIK_DEFINED);
  EXPECT_EQ(*static_cast<char const**>(z->output_loc(12)), green);
  // Real literals keep only single precision.
  ASSERT_EQ(z->eval_output(24), ZORVIK_DEFINED);
  EXPECT_EQ(*static_cast<double*>(z->output_loc(24)), static_cast<double>(0.1f));
  ASSERT_EQ(z->eval_output(25), ZORVIK_DEFINED);
  EXPECT_EQ(*static_cast<int*>(z->output_loc(25)), 7);
  z->end_step();
}

// The smallest graph: the output wraps the input's own item, with no copy between them. Its clock
// operand is the constant true, so the output is never absent, and with no pre or -> in the
// program the memory list stays empty.
TEST(GraphBuilder, OutputEqualToAnInput) {
  TestZorvik* z = load("node p(x: int) returns (y: int); let y = x; tel");
  ASSERT_NE(z, nullptr);
  EvalItem* out = z->output_item(0);
  EXPECT_TRUE(is<OUTPUT_int_EI>(out));
  EXPECT_EQ(out->operand(0), z->input_item(0));
  EXPECT_TRUE(is<INPUT_int_EI>(z->input_item(0)));
  EXPECT_TRUE(is<CONST_bool_EI>(out->operand(1)));
  EXPECT_EQ(out->operand(1)->is_nil(), 0);
  EXPECT_EQ(out->operand(1)->bool_value(), 1);
  EXPECT_EQ(z->memory_list(), nullptr);
}

// x + 1 is written three times but has to become a single item. The outputs themselves stay
// distinct, since each holds its own result.
TEST(GraphBuilder, OutputsOfOneExpressionShareTheValueItem) {
  TestZorvik* z = load(
      "node p(x: int) returns (y, z: int; w: bool);"
      "let y = x + 1; z = x + 1; w = x + 1 > 0; tel");
  ASSERT_NE(z, nullptr);
  EXPECT_NE(z->output_item(0), z->output_item(1));
  EXPECT_EQ(z->output_item(0)->operand(0), z->output_item(1)->operand(0));
  // Output 2 is a comparison, so the first operand(0) reaches the > item and the second its left
  // side, the shared x + 1.
  EXPECT_EQ(z->output_item(2)->operand(0)->operand(0), z->output_item(0)->operand(0));
}

// The when does not become an item: its left side turns into the output's value operand and c into
// its clock operand. A clock of 0 makes the output absent whatever the value is, and a clock of 1
// lets x through.
TEST(GraphBuilder, OutputOnASlowerClockSplitsIntoValueAndClock) {
  TestZorvik* z = load("node p(c: bool; x: int) returns ((y: int) when c); let y = x when c; tel");
  ASSERT_NE(z, nullptr);
  EvalItem* out = z->output_item(0);
  EXPECT_EQ(out->operand(0), z->input_item(1));
  EXPECT_EQ(out->operand(1), z->input_item(0));
  EXPECT_FALSE(z->marked(z->output(0)));  // no item of its own for the clocked root
  *z->input_int_loc(1) = 5;
  *z->input_bool_loc(0) = 0;
  z->init_step();
  // x holds 5 here, yet the absent code comes first, because the clock is looked at before the
  // value's nil code.
  EXPECT_EQ(z->eval_output(0), ZORVIK_ABSENT);
  z->end_step();
  *z->input_bool_loc(0) = 1;
  z->init_step();
  EXPECT_EQ(z->eval_output(0), ZORVIK_DEFINED);
  EXPECT_EQ(*static_cast<int*>(z->output_loc(0)), 5);
  z->end_step();
}

// n depends on its own previous value, so the graph has a cycle that only the memory can break:
// evaluation treats a memory as a leaf and end_step feeds it the new n.
TEST(GraphBuilder, CounterClosesItsCycleThroughTheMemory) {
  TestZorvik* z = load("node p(r: bool) returns (n: int); let n = if r then 0 else (0 -> pre(n)) + 1; tel");
  ASSERT_NE(z, nullptr);
  ASSERT_NE(z->memory_list(), nullptr);
  // One memory for ->, which is true on the first step only, and one for pre, which holds the last
  // n.
  EXPECT_EQ(z->memory_list()->length(), 2);
  EvalItem* last = nullptr;
  EvalItem* init = nullptr;
  // The two are looked up by class, so that these checks do not depend on the list order, which is
  // asserted separately.
  for (EvalItemList* l = z->memory_list(); l; l = l->tail()) {
    if (is<BLAST_int_EI>(l->head())) last = l->head();
    if (is<INIT_bool_EI>(l->head())) init = l->head();
  }
  ASSERT_NE(last, nullptr);
  ASSERT_NE(init, nullptr);
  // The memory is created after INIT (which is prepended at once), and
  // prepended only once its operands are set: it heads the list.
  EXPECT_EQ(z->memory_list()->head(), last);
  // This is the closing of the cycle: the memory saves the very item that the output shows. Its
  // clock is the constant true, so it saves on every step.
  EXPECT_EQ(last->operand(0), z->output_item(0)->operand(0));
  EXPECT_TRUE(is<CONST_bool_EI>(last->operand(1)));
  int const resets[] = {0, 0, 0, 1, 0};
  // Step 1 takes the 0 of ->, plus 1. Steps 2 and 3 add 1 to the saved 1 and 2. Step 4 resets to
  // 0, which is saved in turn, so step 5 gives 0 + 1 = 1.
  int const expected[] = {1, 2, 3, 0, 1};
  for (int k = 0; k < 5; ++k) {
    *z->input_bool_loc(0) = resets[k];
    z->init_step();
    ASSERT_EQ(z->eval_output(0), ZORVIK_DEFINED);
    EXPECT_EQ(*static_cast<int*>(z->output_loc(0)), expected[k]);
    // end_step must follow the evaluation, since it is what stores n for the next round.
    z->end_step();
  }
}

// A local gets an item only when its expression is reachable from a root. It still counts in
// nb_locals either way, so callers must expect a null item and a null location.
TEST(GraphBuilder, LocalsShareTheItemOfTheirExpression) {
  TestZorvik* z = load(
      "node p(x: int) returns (y: int); var used, unused: int;"
      "let used = x * 3; unused = x * 5; y = used + 1; tel");
  ASSERT_NE(z, nullptr);
  ASSERT_EQ(z->nb_locals(), 2);
  // The output's value is the +, whose left operand is the item of x * 3, and the local points to
  // that same item.
  EXPECT_EQ(z->local_item(0), z->output_item(0)->operand(0)->operand(0));
  EXPECT_EQ(z->local_item(1), nullptr);
  EXPECT_EQ(z->local_loc(1), nullptr);
  EXPECT_EQ(z->local_type(0), z->add_symbol("int"));
  *z->input_int_loc(0) = 2;
  z->init_step();
  // get_local_value only reads state and computes nothing, so the output that uses the local has
  // to be evaluated first. With x = 2 the shared item then holds 6.
  z->eval_output(0);
  EXPECT_EQ(z->get_local_value(0), ZORVIK_DEFINED);
  EXPECT_EQ(*static_cast<int*>(z->local_loc(0)), 6);
  // A local with no item is reported as absent.
  EXPECT_EQ(z->get_local_value(1), ZORVIK_ABSENT);
  z->end_step();
}

// The constant is still built as an item, but a nil one, and + is strict: any nil operand makes
// the sum nil.
TEST(GraphBuilder, ConstantDeclaredWithoutValueIsNil) {
  TestZorvik* z = load("const k: int; node p(x: int) returns (y: int); let y = x + k; tel");
  ASSERT_NE(z, nullptr);
  EXPECT_TRUE(is<CONST_int_EI>(z->output_item(0)->operand(0)->operand(1)));
  // The second round shows that resetting the history does not turn the constant into a defined
  // one.
  for (int round = 0; round < 2; ++round) {
    z->init_step();
    EXPECT_EQ(z->eval_output(0), ZORVIK_NIL);
    z->end_step();
    z->reset_history();
  }
}

// Each of these functions is recognised by name and signature and gets an item for its number of
// operands: two for random_int, one for the others.
TEST(GraphBuilder, PredefinedFunctions) {
  TestZorvik* z = load(R"(
function random_int(lo: int; hi: int) returns (r: int);
function random_bool(b: bool) returns (c: bool);
function sin(x: real) returns (y: real);
function floor(x: real) returns (y: real);
node p(lo, hi: int; b: bool; x: real) returns (r: int; c: bool; s: real; f: real);
let r = random_int(lo, hi); c = random_bool(b); s = sin(x); f = floor(x); tel
)");
  ASSERT_NE(z, nullptr);
  EvalItem* r = z->output_item(0)->operand(0);
  EXPECT_TRUE(is<BFUNC_int_EI>(r));
  EXPECT_EQ(r->operand(0), z->input_item(0));
  EXPECT_EQ(r->operand(1), z->input_item(1));
  EXPECT_TRUE(is<UFUNC_bool_EI>(z->output_item(1)->operand(0)));
  EXPECT_TRUE(is<UFUNC_double_EI>(z->output_item(2)->operand(0)));
  *z->input_int_loc(0) = 4;
  *z->input_int_loc(1) = 4;
  *z->input_double_loc(3) = 2.5;
  z->init_step();
  ASSERT_EQ(z->eval_output(0), ZORVIK_DEFINED);
  // With lo = hi = 4 the range has 4 - 4 + 1 = 1 value, the remainder is 0 and the result is 4
  // whatever random() returns.
  EXPECT_EQ(*static_cast<int*>(z->output_loc(0)), 4);
  // The value of random_bool cannot be predicted, so only its being defined is checked.
  ASSERT_EQ(z->eval_output(1), ZORVIK_DEFINED);
  ASSERT_EQ(z->eval_output(2), ZORVIK_DEFINED);
  EXPECT_EQ(*static_cast<double*>(z->output_loc(2)), std::sin(2.5));
  ASSERT_EQ(z->eval_output(3), ZORVIK_DEFINED);
  EXPECT_EQ(*static_cast<double*>(z->output_loc(3)), 2.0);
  z->end_step();
}

// A chain of 100000 additions in one expression, and one of 20000 locals:
// building, evaluating, restarting and abandoning stay off the C stack.
TEST(GraphBuilder, DeepChainsAreBuiltAndEvaluated) {
  // Each added term nests the expression one level deeper, so a recursive walk would need 100000
  // nested calls.
  std::string text = "node p(x: int) returns (y: int); let y = x";
  for (int k = 0; k < 100000; ++k) text += " + 1";
  text += "; tel";
  TestZorvik* z = load(text);
  ASSERT_NE(z, nullptr);
  for (int round = 0; round < 2; ++round) {
    *z->input_int_loc(0) = round;
    z->init_step();
    ASSERT_EQ(z->eval_output(0), ZORVIK_DEFINED);
    EXPECT_EQ(*static_cast<int*>(z->output_loc(0)), 100000 + round);
    // abort_step gives the step number back, so the next init_step uses the same number again. The
    // marks must therefore be set back too, or the items would pass for already computed.
    EXPECT_EQ(z->abort_step(), 0);
    z->init_step();
    ASSERT_EQ(z->eval_output(0), ZORVIK_DEFINED);
    z->end_step();
    z->reset_history();
  }

  // The locals run from s1 to s19999, so there are n - 1 of them and s19999 has index n - 2. With
  // x = 1, local sk is k + 1: the last one is 20000 = n, and y is n + 1.
  int const n = 20000;
  std::string locals = "node q(x: int) returns (y: int); var s1";
  for (int k = 2; k < n; ++k) locals += ", s" + std::to_string(k);
  locals += ": int; let s1 = x + 1;";
  for (int k = 2; k < n; ++k) locals += " s" + std::to_string(k) + " = s" + std::to_string(k - 1) + " + 1;";
  locals += " y = s" + std::to_string(n - 1) + " + 1; tel";
  TestZorvik* q = new TestZorvik();
  zorvik_arena().push_back(q);
  ASSERT_EQ(q->init_no_min(program_file(locals).c_str()), 0);
  *q->input_int_loc(0) = 1;
  q->init_step();
  ASSERT_EQ(q->eval_output(0), ZORVIK_DEFINED);
  EXPECT_EQ(*static_cast<int*>(q->output_loc(0)), n + 1);
  EXPECT_EQ(q->get_local_value(0), ZORVIK_DEFINED);
  EXPECT_EQ(*static_cast<int*>(q->local_loc(n - 2)), n);
  q->end_step();
}

// ---- failures

struct LoadFailure {
  char const* what;
  char const* program;
  // Compared as plain text in the first test below, but read as a regular expression by the exit
  // test, so a message with brackets or other special characters would need escaping there.
  char const* message;  // exact standard error of init
};

LoadFailure const kLoadFailures[] = {
    {"power", "node p(x: int) returns (y: int); let y = x ** 2; tel", "unexpected operator: POWER_n\n"},
    {"exactly one", "node p(a, b: bool) returns (y: bool); let y = &(a, b); tel", "unexpected operator: EXACTONE\n"},
    {"two results of one function",
     "function f(a: int) returns (b: int; c: int);"
     "node p(x: int) returns (y, z: int); let (y, z) = f(x); tel",
     "unexpected operator: PROJ_n\n"},
    {"nil constant", "node p(x: bool) returns (y: bool); let y = nil; tel", "unexpected constant 'nil'\n"},
    {"failure in an assertion's operand",
     "node p(x: int) returns (y: int); let y = x; assert x ** 2 > 0; tel", "unexpected operator: POWER_n\n"},
    {"first failure only",
     "node p(x: int) returns (y, z: bool); let y = &(x > 0, x < 9); z = x ** 3 > 0; assert &(y, z); tel",
     "unexpected operator: EXACTONE\n"},
    {"syntax error", "node p(x: int) returns (y: int); let y = ; tel",
     "syntax error     - at line 1\nsyntax errors...\n"},
};

// A stream can be captured only once at a time, so both captures are ended in each round before
// anything is checked. That also lets the failure messages reach the real output.
TEST(GraphBuilderFailures, InitReportsAndReturnsOne) {
  for (LoadFailure const& f : kLoadFailures) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    TestZorvik* z = load(f.program);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(z, nullptr) << f.what;
    EXPECT_EQ(err, f.message) << f.what;
  }
}

// The constructor has no return value to report through, so it ends the process instead. Each bad
// program is therefore loaded in the child process of a death test, and only the good one in this
// process.
TEST(GraphBuilderFailures, LoadingConstructorExitsWithStatusOne) {
  for (LoadFailure const& f : kLoadFailures) {
    std::string path = program_file(f.program);
    EXPECT_EXIT(new Zorvik(path.c_str(), new SymbolTable()), testing::ExitedWithCode(1), f.message) << f.what;
  }
  std::string good = program_file("node p(x: int) returns (y: int); let y = x + 1; tel");
  Zorvik* z = new Zorvik(good.c_str(), new SymbolTable());
  static Zorvik* keep = z;  // never freed
  EXPECT_EQ(keep->nb_outputs(), 1);
  EXPECT_NE(keep->output_item(0), nullptr);
}

// The reader refuses an ill-typed program before any item is built.
TEST(GraphBuilderFailures, IllTypedProgramEndsTheProcessInTheReader) {
  std::string path = program_file("node p(x: int) returns (y: int); let y = x; assert x + 1; tel");
  EXPECT_EXIT(new Zorvik(path.c_str(), new SymbolTable()), testing::ExitedWithCode(1),
              "type error in assertion 1: bool expected, int found\n");
}

struct Unsupported {
  char const* what;
  char const* program;
  // The declaration as it is printed back, starting with a line break; the test adds the fixed
  // text before and after it.
  char const* declaration;
};

// The name alone is not enough: sin, random_int and random_bool are refused here as soon as their
// argument types differ from the predefined signature.
TEST(GraphBuilderFailures, UnsupportedFunctionsEndTheProcess) {
  Unsupported const cases[] = {
      {"sin of an int", "function sin(a: int) returns (b: real); node p(x: int) returns (y: real); let y = sin(x); tel",
       "\nfunction sin (a : int)\nreturns (b : real);"},
      {"user function from real to real",
       "function g(a: real) returns (b: real); node p(x: real) returns (y: real); let y = g(x); tel",
       "\nfunction g (a : real)\nreturns (b : real);"},
      {"two-int function that is not random_int",
       "function max(a: int; b: int) returns (c: int); node p(x, z: int) returns (y: int); let y = max(x, z); tel",
       "\nfunction max (a : int; b : int)\nreturns (c : int);"},
      {"random_int over reals",
       "function random_int(a: real; b: real) returns (c: int);"
       "node p(x, z: real) returns (y: int); let y = random_int(x, z); tel",
       "\nfunction random_int (a : real; b : real)\nreturns (c : int);"},
      {"random_bool of an int",
       "function random_bool(a: int) returns (c: bool); node p(x: int) returns (y: bool); let y = random_bool(x); tel",
       "\nfunction random_bool (a : int)\nreturns (c : bool);"},
  };
  for (Unsupported const& c : cases) {
    std::string path = program_file(c.program);
    std::string expected = std::string("^Unsupported function :\n") + c.declaration + "  Error :\n\n$";
    // The declaration text is fixed; escape what the regex would read.
    std::string pattern;
    // The leading ^ and trailing $ are left out of the escaped set, so they still work as anchors
    // and nothing may be printed before or after the expected text.
    for (char ch : expected) {
      if (std::string("()[]{}.*+?|\\").find(ch) != std::string::npos) pattern += '\\';
      pattern += ch;
    }
    // If init returned instead of exiting, the statement would run to its end and the death test
    // would fail.
    EXPECT_EXIT(
        {
          TestZorvik z;
          z.init(path.c_str(), new SymbolTable());
        },
        testing::ExitedWithCode(1), pattern)
        << c.what;
  }
}

// Locals wrongly associated are internal errors.
TEST(GraphBuilderFailures, BadLocalAssociationsAreInternalErrors) {
  char const program[] = "node p(x: int) returns (y, z: int); var l: int; let l = x * 2; y = l + 1; z = x - 1; tel";
  std::string path = program_file(program);
  // The base class's init is called directly to stop after reading: Zorvik::init would go on to
  // build the items before the association could be altered. Output 0 is then tied to local 9,
  // although the program declares only one.
  EXPECT_EXIT(
      {
        TestZorvik z;
        z.NetInterface::init(path.c_str(), new SymbolTable(), 0, 0);
        z.get_info(z.output(0))->locals = new IntList(9);
        z.init_exe();
      },
      testing::ExitedWithCode(1), "Sorry, Internal Error :\nZorvik::exp_to_eval_item: local index 9 out of range");
  // Local 1 is l, which already belongs to x * 2. Tying it to the expression of output 1, x - 1,
  // as well gives it two different items.
  EXPECT_EXIT(
      {
        TestZorvik z;
        z.NetInterface::init(path.c_str(), new SymbolTable(), 0, 0);
        z.get_info(z.output(1))->locals = new IntList(1);
        z.init_exe();
      },
      testing::ExitedWithCode(1), "Sorry, Internal Error :\nZorvik::exp_to_eval_item: local 1 associated with two");
}

}  // namespace
