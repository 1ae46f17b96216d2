// Expression parsing over a program: type interning, the heaps, and what a
// failed expression takes back.
#include <gtest/gtest.h>

#include "prandel/ec_prg.h"

namespace prandel {
namespace {

// Gives each test its own program with an int input i and a bool input c, both on the base clock.
// The tests parse small expressions against it, then compare heap sizes, error messages, and node
// and type pointers. Pointer equality matters here: it shows that leaves and types are shared
// rather than rebuilt.
struct Program {
  Program() : symbols(new SymbolTable()), prg(new EcPrg(symbols)) {
    prg->add_input(symbols->add("%s", "i"), prg->int_type(), prg->base_clock());
    prg->add_input(symbols->add("%s", "c"), prg->bool_type(), prg->base_clock());
  }
  ~Program() {
    delete prg;
    delete symbols;
  }
  // Declared before prg because members are initialised in declaration order and the program is
  // built on this table; the destructor goes the other way.
  SymbolTable* symbols;
  EcPrg* prg;
};

TEST(ExpParse, FailureLeavesBothHeapsAsBefore) {
  Program p;
  size_t exps = p.prg->nb_heap_exps();
  size_t records = p.prg->nb_heap_records();
  // 42 + i is int, but 3.5 - true mixes real and bool. The product then has an untyped operand and
  // fails silently, so the message names the minus.
  EXPECT_EQ(p.prg->exp_parse("(42 + i) * (3.5 - true)"), nullptr);
  EXPECT_STREQ(p.prg->error_msg(), "type error: bad 'MINUS_n' operands");
  EXPECT_EQ(p.prg->nb_heap_exps(), exps);
  EXPECT_EQ(p.prg->nb_heap_records(), records);
  int lit = p.symbols->find("%s", "42");
  ASSERT_GT(lit, 0);
  // The text "42" stays in the symbol table, but the constant declared for it is gone.
  EXPECT_EQ(p.prg->get_ident_info(lit), nullptr);
  EXPECT_EQ(p.prg->exp_parse("1 +"), nullptr);
  EXPECT_EQ(p.prg->nb_heap_exps(), exps);
}

TEST(ExpParse, LiteralOfAFailedExpressionIsCreatedAfresh) {
  Program p;
  ASSERT_EQ(p.prg->exp_parse("42 = c"), nullptr);
  Exp* e = p.prg->exp_parse("42 + i");
  ASSERT_NE(e, nullptr);
  IdentInfo* lit = p.prg->get_ident_info(p.symbols->find("%s", "42"));
  ASSERT_NE(lit, nullptr);
  EXPECT_EQ(lit->ident_mode(), INT_CONST);
  EXPECT_EQ(e->operand(0), lit->ec_ref());
  EXPECT_EQ(p.prg->type(e), p.prg->int_type());
}

TEST(ExpParse, EachSuccessAddsADistinctGraphSharingTheLeaves) {
  Program p;
  size_t exps = p.prg->nb_heap_exps();
  Exp* a = p.prg->exp_parse("i + 1");
  size_t after_first = p.prg->nb_heap_exps();
  EXPECT_EQ(after_first, exps + 2);  // the constant 1 and the sum
  Exp* b = p.prg->exp_parse("i + 1");
  // Both leaves exist already, so the second parse adds just the sum.
  EXPECT_EQ(p.prg->nb_heap_exps(), after_first + 1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->operand(0), b->operand(0));
}

TEST(TypeChecker, TupleTypesAreInternedAndMemoised) {
  Program p;
  Exp* a = p.prg->exp_parse("(1, true)");
  Exp* b = p.prg->exp_parse("(i, c)");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EcType* t = p.prg->type(a);
  EXPECT_TRUE(t->is_tuple());
  EXPECT_NE(t, p.prg->int_type());
  EXPECT_NE(t, p.prg->bool_type());
  // Both tuples have the member types int and bool, so define_type yields one shared object.
  EXPECT_EQ(p.prg->type(b), t);
  EXPECT_EQ(p.prg->type(a), t);
  EXPECT_EQ(t->member(1), p.symbols->find("%s", "int"));
  EXPECT_EQ(t->member(2), p.symbols->find("%s", "bool"));
}

TEST(TypeChecker, CallOfATupleOfArgumentsMatchesTheInternedInputsType) {
  Program p;
  int names[] = {p.symbols->add("%s", "int"), p.symbols->add("%s", "bool")};
  EcType* in = p.prg->define_type(names, 2);
  p.prg->add_usr_func(p.symbols->add("%s", "g"), in, p.prg->real_type(), nullptr, nullptr);
  Exp* e = p.prg->exp_parse("g(i + 1, not c)");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(p.prg->type(e), p.prg->real_type());
  // The swapped arguments form the type (bool, int), a different object from the declared (int,
  // bool).
  EXPECT_EQ(p.prg->exp_parse("g(c, i)"), nullptr);
  EXPECT_STREQ(p.prg->error_msg(), "type error: bad 'g' operands");
}

TEST(TypeChecker, ProjectionsAreNotTyped) {
  Program p;
  Exp* pair = p.prg->exp_parse("(i, c)");
  ASSERT_NE(pair, nullptr);
  Exp* proj = p.prg->get_exp(PROJ_n, pair, 1);
  EXPECT_EQ(p.prg->type(proj), nullptr);
  EXPECT_STREQ(p.prg->error_msg(), "sorry, type of 'PROJ_n' not yet implemented");
}

}  // namespace
}  // namespace prandel
