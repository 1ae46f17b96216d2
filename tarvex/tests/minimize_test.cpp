// Minimisation: shared expressions compared by address, and the skipping
// refinement checked against the plain split loop (every class split again
// and again until a pass splits none) on generated programs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kettar/int_list.h"

#include "kettar/symbol_table.h"
#include "tarvex/ec_parse.h"
#include "tarvex/net_interface.h"
#include "tarvex/norm_net.h"

// The sanitizer runtime calls this hook at start-up. Leak detection is off because read allocates
// nets and symbol tables that are never deleted.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

// Keeps a program text in a temporary file for as long as the object lives. mkstemp turns the X's
// of path into the real name, which the destructor needs to remove the file.
struct TempEc {
  char path[64] = "/tmp/tarvex_minimize_XXXXXX";
  explicit TempEc(std::string const& text) {
    int fd = mkstemp(path);
    FILE* f = fdopen(fd, "w");
    fputs(text.c_str(), f);
    fclose(f);
  }
  ~TempEc() { unlink(path); }
};

// Parses the text into a new net, on which the caller still has to run build or its separate
// steps. The temporary file is gone on return, so the reading must be complete by then. EXPECT_EQ
// is used because the ASSERT forms need a function returning void.
NormNet* read(std::string const& text, MinimizeMode mode = MINIMIZE) {
  TempEc file(text);
  SymbolTable* symbols = new SymbolTable;
  NormNet* net = new NormNet(symbols, mode, 0);
  EXPECT_EQ(0, EcParse(net, symbols, file.path));
  return net;
}

int sym(NormNet* net, char const* name) { return net->symbols()->find("%s", name); }

TEST(Minimize, BisimilarVariablesShareOneBox) {
  NormNet* net = read(
      "node n(a: bool; b: bool; i: int; j: int; c: bool) returns (x: bool; y: bool; g1: bool;\n"
      "  g2: bool; p: bool; q: bool; w: bool);\n"
      "var x1: bool; y1: bool; (h: bool) when c;\n"
      "let x = a and b; y = b and a; g1 = i >= j; g2 = j >= i;\n"
      "  p = pre x1; q = pre y1; x1 = a or p; y1 = a or q;\n"
      "  h = (a and b) when c; w = current h; tel\n");
  net->build();
  EXPECT_EQ(net->norm(sym(net, "x")), net->norm(sym(net, "y")));
  // The operands of 'and' may be swapped for a merge, those of >= may not: i >= j and j >= i are
  // different values.
  EXPECT_NE(net->norm(sym(net, "g1")), net->norm(sym(net, "g2")));
  // Also through the cycle of each memory.
  EXPECT_EQ(net->norm(sym(net, "p")), net->norm(sym(net, "q")));
  EXPECT_EQ(net->norm(sym(net, "x1")), net->norm(sym(net, "y1")));
  // The clock filter of h is a box of its own; its operand is x's box.
  Exp* h = net->norm(sym(net, "h"));
  ASSERT_EQ(IF_n, h->kind());
  EXPECT_EQ(net->norm(sym(net, "x")), h->operand(1));
  EXPECT_EQ(net->bottom_exp(), h->operand(2));
  // The boxes are in the constructor's table.
  NetCtr& make = *net->exp_maker();
  Exp* x = net->norm(sym(net, "x"));
  // The constructor is asked for the conjunction with its operands swapped and still gives back x
  // itself, so it treats 'and' as commutative.
  EXPECT_EQ(x, make(AND_n, x->operand(1), x->operand(0)));
  EXPECT_EQ(net->true_exp(), net->condact(x));
}

TEST(Minimize, StructurallyEqualOnOtherClocksStayApart) {
  NormNet* net = read(
      "node n(c: bool; d: bool; a: bool) returns (o1: bool; o2: bool);\n"
      "var (x: bool) when c; (y: bool) when d;\n"
      "let x = (a when c) and (a when c); y = (a when d) and (a when d);\n"
      "  o1 = current x; o2 = current y; tel\n");
  net->build();
  Exp* x = net->implementation(sym(net, "x"));
  Exp* y = net->implementation(sym(net, "y"));
  // Both have the same structure over a, but they are taken at the instants of c and of d. One box
  // for both would have a single activation condition, which is wrong for one of the variables.
  EXPECT_NE(x->get_class(), y->get_class());
  // The activation condition of clock c is the leaf of input c.
  EXPECT_EQ(net->norm(sym(net, "c")), net->condact(x));
}

TEST(Minimize, ModeThreeMakesOneClassPerNormalExpression) {
  char const* text =
      "node n(a: bool; b: bool) returns (x: bool; y: bool);\n"
      "let x = a and b; y = a and b; tel\n";
  NormNet* net = read(text, NO_MINIMIZE);
  net->build();
  // Identical equations still make two normal expressions, and without minimisation each gets its
  // own class; the default mode below puts both in one.
  EXPECT_EQ(2, net->nb_norm_exps());
  EXPECT_EQ(2, net->nb_classes());
  EXPECT_NE(net->norm(sym(net, "x")), net->norm(sym(net, "y")));
  NormNet* merged = read(text);
  merged->build();
  EXPECT_EQ(1, merged->nb_classes());
}

// A compiler's option: the call of a procedure with one result is read
// through its first projection, of the result's type; each call stays a
// call of its own. Other readers keep the call itself.
TEST(Minimize, OneResultProcedureReadThroughItsProjection) {
  char const* text =
      "extern node p(a: int) returns (o: int);\n"
      "node n(a: int) returns (x: int; y: int);\n"
      "let x = p(a); y = p(a); tel\n";
  NormNet* net = read(text);
  // Has to come before build, which makes the normal expressions that norm returns.
  net->project_single_results();
  net->build();
  Exp* x = net->norm(sym(net, "x"));
  ASSERT_EQ(PROJ_n, x->kind());
  EXPECT_EQ(1, x->projection_order());
  EXPECT_EQ(CALL_n, x->operand(0)->kind());
  EXPECT_EQ(net->int_type(), net->type(x));
  EXPECT_NE(x->operand(0), net->norm(sym(net, "y"))->operand(0));
  NormNet* plain = read(text);
  plain->build();
  EXPECT_EQ(CALL_n, plain->norm(sym(plain, "x"))->kind());
}

// Deterministic programs whose refinement takes many passes: chains through
// pre and arithmetic, with pieces that are bisimilar only through cycles.
std::string generated(unsigned seed, int n) {
  std::string text = "node g(a: int; b: int; c: bool) returns (o: int; ok: bool);\nvar";
  for (int i = 1; i <= n; i++) text += (i == 1 ? " v" : "; v") + std::to_string(i) + ": int";
  text += ";\nlet\n";
  // Unsigned arithmetic wraps on overflow, so a seed gives the same program on each run, and the
  // shift skips the low bits, whose period is short in a generator of this form.
  unsigned r = seed;
  auto next = [&r](int m) {
    r = r * 1103515245u + 12345u;
    return static_cast<int>((r >> 16) % static_cast<unsigned>(m));
  };
  for (int i = 1; i <= n; i++) {
    std::string v = "v" + std::to_string(i);
    // p and q name only inputs or variables from v1 to v(i-1), so no equation depends on itself
    // within one instant. far may be any variable, even the one being defined, because it is used
    // only under pre. Cases 0 and 1 differ just in operand order, which lets equal sums merge.
    std::string p = i > 1 ? "v" + std::to_string(1 + next(i - 1)) : "a";
    std::string q = i > 2 ? "v" + std::to_string(1 + next(i - 1)) : "b";
    std::string far = "v" + std::to_string(1 + next(n));
    switch (next(6)) {
      case 0: text += v + " = " + p + " + a;\n"; break;
      case 1: text += v + " = a + " + p + ";\n"; break;
      case 2: text += v + " = 0 -> pre " + far + ";\n"; break;
      case 3: text += v + " = if c then " + p + " else pre " + far + ";\n"; break;
      case 4: text += v + " = pre " + far + " * " + q + ";\n"; break;
      default: text += v + " = " + std::to_string(next(3)) + " -> pre " + far + " + b;\n"; break;
    }
  }
  text += "  o = v" + std::to_string(n) + ";\n  ok = v1 > v2;\ntel\n";
  return text;
}

std::string listing(NormNet* net) {
  testing::internal::CaptureStdout();
  net->print_classes();
  fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// The shapes on which the plain loop is quadratic: a class of many members
// that differ only in a constant loses one member per split.
std::string adder(int n) {
  std::string text = "node adder(x: int) returns (y: int);\nvar s1";
  for (int i = 2; i < n; i++) text += ", s" + std::to_string(i);
  text += ": int;\nlet\n  s1 = x + 1;\n";
  for (int i = 2; i < n; i++)
    text += "  s" + std::to_string(i) + " = s" + std::to_string(i - 1) + " + " +
            std::to_string(i) + ";\n";
  return text + "  y = s" + std::to_string(n - 1) + " + " + std::to_string(n) + ";\ntel\n";
}

// Counters whose number divides by five step by 1, the others by their number plus one: c0 and c5
// both step by 1, while c1 steps by 2 and c6 by 7.
std::string counters(int n) {
  std::string text = "node counters(r: int) returns (c0";
  for (int i = 1; i < n; i++) text += ", c" + std::to_string(i);
  text += ": int);\nlet\n";
  for (int i = 0; i < n; i++) {
    std::string c = "c" + std::to_string(i);
    // Every fifth counter steps like another one, so classes also merge.
    text += "  " + c + " = if r mod 16 = 0 then 0 else (0 -> pre(" + c + ")) + " +
            std::to_string(i % 5 ? i + 1 : 1) + ";\n";
  }
  return text + "tel\n";
}

std::string boolnet(int n) {
  unsigned r = static_cast<unsigned>(n);
  auto next = [&r](int m) {
    r = r * 1103515245u + 12345u;
    return static_cast<int>((r >> 8) % static_cast<unsigned>(m));
  };
  char const* ops[] = {"and", "or", "xor"};
  std::string text = "node boolnet(a0, a1, a2, a3, a4, a5, a6, a7: bool) returns (v0";
  for (int i = 1; i < n; i++) text += ", v" + std::to_string(i);
  text += ": bool);\nlet\n";
  for (int i = 0; i < n; i++) {
    // Each draw has a statement of its own, so the program does not depend on the order in which
    // the parts of one expression are evaluated.
    int last = next(n);
    std::string op1 = ops[next(3)];
    std::string op2 = ops[next(3)];
    // Picks one of up to 64 variables just before the current one, for i = 100 from v36 to v99, so
    // u makes no loop within an instant. last may be any variable, since it is read through pre.
    std::string u = i == 0 ? "a3" : "v" + std::to_string(i - 1 - next(i < 64 ? i : 64));
    if (next(10) < 3) u = "(not " + u + ")";
    text += "  v" + std::to_string(i) + " = (a" + std::to_string(i % 8) + " " + op1 +
            " (false -> pre(v" + std::to_string(last) + "))) " + op2 + " " + u + ";\n";
  }
  return text + "tel\n";
}

// The stages share one operator and differ only in their distance from i, so splitting can tell
// them apart only step by step from the input end.
std::string shift(int n) {
  std::string text = "node s(i: bool) returns (o: bool);\nvar s1";
  for (int k = 2; k <= n; k++) text += ", s" + std::to_string(k);
  text += ": bool;\nlet\n  s1 = pre i;\n";
  for (int k = 2; k <= n; k++)
    text += "  s" + std::to_string(k) + " = pre s" + std::to_string(k - 1) + ";\n";
  return text + "  o = s" + std::to_string(n) + ";\ntel\n";
}

// The members of every class in chain order, each named by its place in a
// walk from the variables' flows and implementations, which is the same in
// two nets read from one text.
std::string chains(NormNet* net) {
  // A fresh key keeps these numbers apart from other annotations. Places start at 1 because
  // get_int_info gives 0 for a node not yet reached.
  int key = take_a_key();
  int count = 0;
  std::vector<Exp*> stack;
  for (IntList* list : {net->output_list(), net->local_list(), net->assertion_list()})
    for (IntList* l = list; l; l = l->tail()) {
      stack.push_back(net->flow(l->head()));
      stack.push_back(net->implementation(l->head()));
      while (!stack.empty()) {
        Exp* e = stack.back();
        stack.pop_back();
        if (!e) continue;
        e = net->through_ref(e);
        // Classes are numbered from 1, so a node with 0 is in none and the walk does not go below
        // it. The second test stops at nodes already numbered, which also ends the cycles through
        // memories.
        if (e->get_class() == 0 || e->get_int_info(key)) continue;
        e->put_int_info(key, ++count);
        // Pushed from last to first so that operand 0 is popped first.
        for (int i = e->arity() - 1; i >= 0; i--) stack.push_back(e->operand(i));
      }
    }
  std::string text;
  for (int i = 1; i <= net->nb_classes(); i++) {
    text += "@" + std::to_string(i) + ":";
    for (ExpSet* c = net->class_members(i); c; c = c->next)
      text += " " + std::to_string(c->exp->get_int_info(key));
    text += "\n";
  }
  return text;
}

// The loop of bary_split over the classes until a pass splits none.
NormNet* plain_loop(std::string const& text) {
  NormNet* plain = read(text, NO_MINIMIZE);
  // These two steps stand in for build and have to run in this order, since the first classes are
  // formed from the normal expressions.
  plain->normalise();
  plain->init_classes();
  int k = 1;
  bool changed = false;
  while (k <= plain->nb_classes()) {
    // split reports that a class was divided but leaves the count to the caller. After a split k +
    // 1 cannot exceed the new count, so a pass ends only in the other branch.
    if (plain->split(k)) {
      plain->set_nb_classes(plain->nb_classes() + 1);
      k++;
      changed = true;
    } else if (++k > plain->nb_classes() && changed) {
      // A split may allow further splits in classes already visited, so the loop starts over at 1.
      // It ends when a pass reaches the last class with changed still false.
      changed = false;
      k = 1;
    }
  }
  return plain;
}

// Same classes, numbers, representatives and chains; returns whether any
// class merged two expressions.
bool same_as_plain_loop(std::string const& text, std::string const& what) {
  NormNet* fast = read(text);
  fast->build();
  NormNet* plain = plain_loop(text);
  EXPECT_EQ(plain->nb_classes(), fast->nb_classes()) << what;
  EXPECT_EQ(listing(plain), listing(fast)) << what;
  EXPECT_EQ(chains(plain), chains(fast)) << what;
  EXPECT_GT(fast->nb_classes(), 10) << what;
  return fast->nb_classes() < fast->nb_norm_exps();
}

TEST(Minimize, SameClassesAsThePlainSplitLoop) {
  int merged = 0;
  // Sizes run from 50 variables for seed 1 to 160 for seed 12. Each true counts as 1 in merged, so
  // more than half of the programs must merge something.
  for (unsigned seed = 1; seed <= 12; seed++)
    merged += same_as_plain_loop(generated(seed, 40 + 10 * static_cast<int>(seed)),
                                 "seed " + std::to_string(seed));
  // The programs must exercise merging, not only splitting.
  EXPECT_GT(merged, 6);
}

TEST(Minimize, SameClassesAsThePlainSplitLoopOnLongChains) {
  // In adder and shift no two equations are equal, so there must be as many classes as normal
  // expressions. The merges column makes a row fail when its generator no longer gives the kind of
  // program it is there for.
  struct {
    char const* name;
    std::string text;
    bool merges;
  } rows[] = {{"adder", adder(600), false},       {"counters", counters(300), true},
              {"boolnet", boolnet(400), true},     {"shift", shift(300), false},
              {"long generated", generated(99, 800), true}};
  for (auto const& row : rows)
    EXPECT_EQ(row.merges, same_as_plain_loop(row.text, row.name)) << row.name;
}

TEST(Minimize, ShiftRegisterStagesStayApart) {
  std::string text = "node s(i: bool) returns (o: bool);\nvar";
  int const n = 3000;
  for (int k = 1; k <= n; k++) text += (k == 1 ? " s" : "; s") + std::to_string(k) + ": bool";
  text += ";\nlet\n  s1 = pre i;\n";
  for (int k = 2; k <= n; k++)
    text += "  s" + std::to_string(k) + " = pre s" + std::to_string(k - 1) + ";\n";
  text += "  o = s" + std::to_string(n) + ";\ntel\n";
  NormNet* net = read(text);
  net->build();
  // Each stage is a class of its own; the output adds none because it is the last stage, and the
  // input has no class.
  EXPECT_EQ(n, net->nb_classes());
  Exp* last = net->norm(sym(net, "o"));
  // Each turn steps from stage k to stage k - 1, so the n - 1 turns end on s1, whose operand is
  // the input.
  for (int k = n; k > 1; k--) {
    ASSERT_EQ(LAST_n, last->kind());
    last = last->operand(0);
  }
  EXPECT_EQ(net->norm(sym(net, "i")), last->operand(0));
}

TEST(Interface, SharedOutputAndLocal) {
  TempEc file(
      "node n(i: int; c: bool) returns (o: int);\n"
      "var l: int; k: int; (w: int) when c; (v: int) when c;\n"
      "let o = l; l = i + 1; k = i; w = i when c; v = (i + 2) when c; tel\n");
  NetInterface iface(file.path);
  ASSERT_EQ(1, iface.nb_outputs());
  // Four locals are declared but two are listed, l and v; k and w only carry the input i.
  ASSERT_EQ(2, iface.nb_locals());
  Exp* o = iface.output(0);
  EXPECT_EQ(o, iface.local(0));
  EXPECT_EQ(1, iface.is_output(o));
  EXPECT_EQ(1, iface.is_local(o));
  // The shared expression goes by the name of the local, not of the output.
  EXPECT_STREQ("l", iface.symbol(o->ident()));
  EXPECT_STREQ("v", iface.symbol(iface.local_ident(1)));
  // The clock filter does not show here: v is the sum itself, whereas norm gives an if for a
  // filtered local.
  EXPECT_EQ(PLUS_n, iface.local(1)->kind());
  EXPECT_EQ(1, iface.is_input(iface.input(0)));
  EXPECT_EQ(0, iface.is_input(o));
  ASSERT_NE(nullptr, iface.associated_locals(o));
  EXPECT_EQ(nullptr, iface.associated_locals(iface.input(0)));
}

TEST(Interface, ConditionsInTheOrderFound) {
  TempEc file(
      "node n(c1: bool; x: int; b1: bool; b2: bool) returns (o: bool; e: bool);\n"
      "let o = c1 and (x >= 3); e = b1 = b2; tel\n");
  NetInterface iface(file.path);
  iface.find_control(0);
  // These are c1, the comparison, and the operands b1 and b2 of the equality. An equality of two
  // booleans is taken apart rather than counted itself, as the check on output 1 shows.
  ASSERT_EQ(4, iface.nb_conditions());
  EXPECT_EQ(iface.input(0), iface.condition(0));
  EXPECT_EQ(GTE_n, iface.condition(1)->kind());
  EXPECT_EQ(1, iface.is_control(iface.condition(0)));
  // The answer is the position counted from 1, so condition(1) gives 2, and 0 means that the
  // expression is not a condition.
  EXPECT_EQ(2, iface.is_condition(iface.condition(1)));
  EXPECT_EQ(0, iface.is_condition(iface.output(1)));
  EXPECT_EQ(0, iface.nb_statevars());
}

TEST(InterfaceDeathTest, SecondControlAnalysisIsAnInternalError) {
  TempEc file("node n(c: bool) returns (o: bool); let o = pre c; tel\n");
  NetInterface iface(file.path);
  iface.find_control(1);
  EXPECT_EQ(1, iface.nb_statevars());
  // The memory found by the first call is still recorded, so an interface supports a single
  // control analysis of a program with state.
  EXPECT_EXIT(iface.find_control(1), ::testing::ExitedWithCode(1),
              "PNetInterface::add_statevar::unexpected case");
}

}  // namespace
