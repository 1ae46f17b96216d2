// Units of the expression nodes, declaration records and the network that
// the black-box tables cannot reach: annotations, marks, lists, interning,
// the checked accessors and the linear-combination and cycle writers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "kettar/int_list.h"
#include "kettar/pty_stream.h"
#include "kettar/symbol_table.h"
#include "tarvex/decl.h"
#include "tarvex/ec_parse.h"
#include "tarvex/exp.h"
#include "tarvex/net.h"

// Networks are never freed by design.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

// Declared ahead because the call in written does not depend on the template parameter, so the
// name has to be visible where the template is defined.
std::string write_file(std::string const& text);

// Runs a writer on a PtyStream over a temporary file and returns the text;
// the stream closes its file when it goes.
template <typename F>
std::string written(F write) {
  std::string path = write_file("");
  {
    // The block ends the stream before the file is read back; text still held in a buffer would
    // otherwise be missed.
    PtyStream out(path.c_str(), 80);
    write(&out);
  }
  std::string text;
  FILE* file = std::fopen(path.c_str(), "r");
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  std::fclose(file);
  std::remove(path.c_str());
  return text;
}

// Creates a file under a fresh name, fills it and returns the name; the caller has to remove the
// file. mkstemp writes the chosen name over the X's, so path must be a writable array.
std::string write_file(std::string const& text) {
  char path[] = "/tmp/tarvex_test_XXXXXX";
  int fd = mkstemp(path);
  FILE* f = fdopen(fd, "w");
  std::fputs(text.c_str(), f);
  std::fclose(f);
  return path;
}

// The literal numbers fix positions in the table as well as the texts. A kind without an operator
// text gives an empty string, which EXPECT_STREQ tells apart from a null pointer.
TEST(ExpNatureTable, NamesAndOperatorTexts) {
  EXPECT_STREQ(nodekey(34), "EXACTONE");
  EXPECT_STREQ(opkey(34), "&");
  EXPECT_STREQ(opkey(30), "");
  EXPECT_STREQ(nodekey(0), "ERROR_n");
  EXPECT_STREQ(nodekey(38), "CALL_n");
  EXPECT_STREQ(opkey(MOD_n), "mod");
  EXPECT_STREQ(opkey(UMINUS_n), "-");
}

TEST(ExpNode, FreshNodeAndAnnotationOrder) {
  Exp e;
  EXPECT_EQ(e.clock(), -1);
  EXPECT_EQ(e.type(), nullptr);
  EXPECT_EQ(e.mark_value(), 0);
  EXPECT_EQ(e.get_int_info(42), 0);
  int dummy;
  e.put_info(3, &dummy);
  e.put_int_info(7, -7);
  e.put_int_info(5, 5);
  // The keys were put in the order 3, 7, 5 and are found as 7, 5, 3: the list is kept by
  // decreasing key, not by time of insertion.
  ASSERT_NE(e.infos(), nullptr);
  EXPECT_EQ(e.infos()->key, 7);
  EXPECT_EQ(e.infos()->next->key, 5);
  EXPECT_EQ(e.infos()->next->next->key, 3);
  EXPECT_EQ(e.infos()->next->next->next, nullptr);
  // Putting an existing key replaces its value in place, so the list still ends after three cells.
  e.put_int_info(5, 55);
  EXPECT_EQ(e.get_int_info(5), 55);
  EXPECT_EQ(e.infos()->next->next->next, nullptr);
  EXPECT_EQ(e.get_int_info(7), -7);
  EXPECT_EQ(e.get_ptr_info(3), &dummy);
  // Two ways to miss in the ordered list: key 4 falls between 5 and 3, while key 1 lies past the
  // last cell.
  EXPECT_EQ(e.get_ptr_info(4), nullptr);
  EXPECT_EQ(e.get_ptr_info(1), nullptr);
}

TEST(ExpNode, MarksAndKeys) {
  Exp e;
  int k1 = take_a_key();
  int k2 = take_a_key();
  EXPECT_EQ(k2, k1 + 1);
  EXPECT_FALSE(e.marked(k1));
  e.mark(k1);
  EXPECT_TRUE(e.marked(k1));
  // A node remembers one key at a time, so marking it under k2 drops the mark under k1. A walk
  // that takes a new key needs no clearing pass, but two walks interleaved over the same nodes
  // would lose each other's marks.
  e.mark(k2);
  EXPECT_FALSE(e.marked(k1));
  EXPECT_TRUE(e.marked(k2));
}

// The last constructor argument is read back as a projection order on PROJ_n and as a function
// identifier on CALL_n. Each accessor ends the program when the node is of another kind, here an
// IF_n.
TEST(ExpNode, CheckedSpecialField) {
  Exp leaf;
  Exp proj(PROJ_n, &leaf, 2);
  EXPECT_EQ(proj.projection_order(), 2);
  Exp call(CALL_n, &leaf, 9);
  EXPECT_EQ(call.function_ident(), 9);
  Exp cond(IF_n, &leaf, &leaf, &leaf);
  // EXPECT_EXIT runs the call in a child process, so the exit leaves this test running. The
  // pattern is matched against what the child wrote on stderr.
  EXPECT_EXIT(cond.projection_order(), ::testing::ExitedWithCode(1),
              "Sorry, Internal Error :\nfile 'net':\nExp::projection_order called on 'IF_n' operator");
  EXPECT_EXIT(cond.function_ident(), ::testing::ExitedWithCode(1),
              "Exp::function_name called on 'IF_n' operator");
}

TEST(ExpListTest, ConcatenationLengths) {
  Exp a, b, c, d, e;
  ExpList* two = new ExpList(&a, new ExpList(&b));
  ExpList* second = two->tail();
  ExpList* three = new ExpList(&c, new ExpList(&d, new ExpList(&e)));
  // concat extends the list in place: second, taken before the call at the cell of b, then counts
  // b, c, d and e.
  two->concat(three);
  EXPECT_EQ(two->length(), 5);
  EXPECT_EQ(second->length(), 4);
  // A null pointer is the empty list, which a static length and append can accept. append on null
  // returns a new cell, so its result has to be kept.
  ExpList* none = nullptr;
  EXPECT_EQ(ExpList::length(none), 0);
  ExpList* one = ExpList::append(none, &a);
  EXPECT_EQ(ExpList::length(one), 1);
  // Appending one by one keeps the order and the count.
  for (int i = 0; i < 100; ++i) one = ExpList::append(one, &b);
  EXPECT_EQ(one->length(), 101);
  Exp tuple(TUPLE_n, one);
  EXPECT_EQ(tuple.arity(), 101);
  EXPECT_EQ(tuple.operand(0), &a);
  EXPECT_EQ(tuple.operand(100), &b);
}

TEST(ExpListTest, StaleCellsSettleThroughChains) {
  Exp x;
  // Cells whose recorded last cell has since been extended, many times over.
  ExpList* first = new ExpList(&x);
  ExpList* cell = first;
  std::vector<ExpList*> cells{first};
  for (int i = 0; i < 1000; ++i) {
    ExpList* next = new ExpList(&x);
    // Each concat is called on the current last cell, so the earlier cells take no part when the
    // list grows. length must still count to the true end: from cell 500 that is 1000 - 500 + 1 =
    // 501.
    cell->concat(next);
    cell = next;
    cells.push_back(next);
  }
  EXPECT_EQ(cells[0]->length(), 1001);
  EXPECT_EQ(cells[500]->length(), 501);
  EXPECT_EQ(cells[1000]->length(), 1);
}

TEST(Declarations, ModesAndRecords) {
  EXPECT_STREQ(ident_mode2string(ENUM_CONST), "ENUM_CONST");
  EXPECT_STREQ(ident_mode2string(static_cast<IdentMode>(9)), "??");
  SymbolTable symbols;
  Net net(&symbols);
  IdentInfo fresh(LOCAL, 1, net.int_type(), 4);
  EXPECT_EQ(fresh.index_in_list(), -1);
  EXPECT_EQ(fresh.ec_def(), nullptr);
  EXPECT_EQ(fresh.ec_ref(), nullptr);
  // The network has already taken symbols 1 to 7, so c becomes 8 and x becomes 9, the number in
  // the messages below.
  int c = symbols.add("%s", "c");
  IdentInfo x(OUTPUT, symbols.add("%s", "x"), net.int_type(), c);
  Exp e(PLUS_n, net.true_exp(), net.true_exp());
  e.set_type(net.real_type());
  // Linking gives the definition the type declared for x, int, over the real set just before.
  x.ec_link(&e);
  EXPECT_EQ(e.type(), net.int_type());
  EXPECT_EQ(e.clock(), -1);  // a definition keeps its own clock
  EXPECT_EXIT(x.get_int_value(), ::testing::ExitedWithCode(1),
              "Ident::get_int_value: invalid call on ident '9' \\(mode 'OUTPUT'\\)");
  EXPECT_EXIT(x.get_real_value(), ::testing::ExitedWithCode(1),
              "Ident::get_real_value: invalid call on ident '9' \\(mode 'OUTPUT'\\)");
}

TEST(Declarations, TupleTypeMembers) {
  SymbolTable symbols;
  Net net(&symbols);
  int names[3] = {2, 1, 3};  // int, bool, real
  EcType* t = net.define_type(names, 3);
  // Members are numbered from 1: the second name is 1, bool, whereas counting from 0 would give 3.
  EXPECT_EQ(t->member(2), 1);
  EXPECT_EXIT(net.int_type()->member(1), ::testing::ExitedWithCode(1),
              "EcType::member\\(\\) called on non tuple type");
  EXPECT_EXIT(t->member(4), ::testing::ExitedWithCode(1), "tuple type of 3 members has no member 4");
}

TEST(Declarations, SymbolInfoArrayChunks) {
  SymbolInfoArray slots(200, 0);
  // Indexing with the operator adds the chunks needed to reach a position. With 200 slots each,
  // 450 lies in the third, so chunks starting at 200 and 400 appear, and the new slot reads as
  // null.
  void*& slot = slots[450];
  EXPECT_EQ(slot, nullptr);
  ASSERT_NE(slots.next_chunk(), nullptr);
  EXPECT_EQ(slots.next_chunk()->first(), 200);
  ASSERT_NE(slots.next_chunk()->next_chunk(), nullptr);
  EXPECT_EQ(slots.next_chunk()->next_chunk()->first(), 400);
  EXPECT_EQ(slots.get(10000), nullptr);
}

TEST(NetTest, PredefinedSymbolsAndConstants) {
  SymbolTable symbols;
  Net net(&symbols);
  EXPECT_STREQ(symbols[1], "bool");
  EXPECT_STREQ(symbols[3], "real");
  EXPECT_STREQ(symbols[7], "nil");
  EXPECT_EQ(net.base_clock(), 4);
  EXPECT_EQ(net.true_exp()->kind(), CONST_n);
  EXPECT_EQ(net.true_exp()->ident(), 4);
  EXPECT_EQ(net.true_exp()->clock(), 4);
  EXPECT_EQ(net.get_ident_info(7)->ident_mode(), BOOL_CONST);
  EXPECT_EQ(net.define_type(2), net.int_type());
  int pair[2] = {2, 1};
  IntList* list = new IntList(2, new IntList(1));
  // Types are interned: the same names give the same address whether they come as a list or as an
  // array. That is what allows types to be compared as pointers.
  EXPECT_EQ(net.define_type(list), net.define_type(pair, 2));
}

TEST(NetTest, AssertionNamesAndEnumerationIndices) {
  SymbolTable symbols;
  Net net(&symbols);
  for (int i = 0; i < 3; ++i) net.add_assertion(net.true_exp());
  IntIterator it(net.assertion_list());
  EXPECT_STREQ(net.symbol(it()), "__assert_0");
  EXPECT_STREQ(net.symbol(it()), "__assert_1");
  EXPECT_STREQ(net.symbol(it()), "__assert_2");
  int a = symbols.add("%s", "a"), b = symbols.add("%s", "b"), c = symbols.add("%s", "c");
  int t = symbols.add("%s", "t");
  net.add_usr_type(t, new IntList(a, new IntList(b, new IntList(c))));
  // The two indices run in opposite directions. In the list a has 2 and c has 0, while the
  // definition index follows the declaration, 0 for a and 2 for c. enum_const takes the first
  // kind.
  EXPECT_EQ(net.get_ident_info(a)->index_in_list(), 2);
  EXPECT_EQ(net.get_ident_info(c)->index_in_list(), 0);
  EXPECT_EQ(net.get_ident_info(a)->get_usr_def_index(), 0);
  EXPECT_EQ(net.get_ident_info(c)->get_usr_def_index(), 2);
  EXPECT_EQ(net.define_type(t)->enum_const(2), net.get_ident_info(a));
  EXPECT_EQ(net.define_type(t)->is_extern(), 1);
}

TEST(NetTest, ProcedureAndTupleEquation) {
  SymbolTable symbols;
  Net net(&symbols);
  int f = symbols.add("%s", "f");
  int names[2] = {2, 2};
  // A tuple as result type makes the declaration a procedure, counted apart from the functions.
  // Its name is found through get_func_info, while get_ident_info gives null for it.
  net.add_usr_func(f, 0, net.int_type(), net.define_type(names, 2), nullptr, nullptr);
  EXPECT_EQ(net.nb_usr_procs(), 1);
  EXPECT_EQ(net.nb_usr_funcs(), 0);
  EXPECT_TRUE(net.get_func_info(f)->is_proc());
  EXPECT_EQ(net.get_ident_info(f), nullptr);
  int x = symbols.add("%s", "x"), a = symbols.add("%s", "a"), b = symbols.add("%s", "b");
  net.add_input(x, net.int_type(), net.base_clock());
  net.add_output(a, net.int_type(), net.base_clock(), 0);
  net.add_output(b, net.int_type(), net.base_clock(), 0);
  Exp* call = net.get_exp(CALL_n, net.get_ident_info(x)->ec_ref(), f);
  IntList* members = new IntList(a, new IntList(b));
  // The tuple equation becomes one projection per member, numbered from 1, over one shared call: a
  // is its first result and b its second.
  net.define_tuple(members, call);
  Exp* da = net.get_ident_info(a)->ec_def();
  Exp* db = net.get_ident_info(b)->ec_def();
  EXPECT_EQ(da->kind(), PROJ_n);
  EXPECT_EQ(da->projection_order(), 1);
  EXPECT_EQ(db->projection_order(), 2);
  EXPECT_EQ(da->operand(0), db->operand(0));
  // The identifier holds the caller's own list, compared here by address, so members has to
  // outlive the call to define_tuple.
  EXPECT_EQ(net.get_ident_info(b)->tuple_linked(), members);
  EXPECT_EQ(net.type(call)->is_tuple(), 1);
}

TEST(NetTest, InferenceRulesAndFailures) {
  SymbolTable symbols;
  Net net(&symbols);
  Exp* one = net.get_int_const(symbols.add("%s", "1"));
  Exp* two = net.get_real_const(symbols.add("%s", "2.0"));
  EXPECT_EQ(net.get_ident_info(one->ident())->get_int_value(), 1);
  EXPECT_FLOAT_EQ(net.get_ident_info(two->ident())->get_real_value(), 2.0f);
  // The branches have different types, int and real; the result int shows that the type is read
  // from the first branch.
  EXPECT_EQ(net.type(net.get_exp(IF_n, net.true_exp(), one, two)), net.int_type());
  EXPECT_EQ(net.type(net.get_exp(EQUAL_n, one, one)), net.bool_type());
  int c = symbols.add("%s", "c");
  net.add_input(c, net.bool_type(), net.base_clock());
  // The clock of a 'when' is the identifier of its condition, not an expression. The conjunction
  // below has no identifier, so it cannot serve as a clock and the program ends.
  EXPECT_EQ(net.clock(net.get_exp(WHEN_n, one, net.get_ident_info(c)->ec_ref())), c);
  Exp* unnamed = net.get_exp(WHEN_n, one, net.get_exp(AND_n, net.true_exp(), net.true_exp()));
  EXPECT_EXIT(net.clock(unnamed), ::testing::ExitedWithCode(1),
              "The clock operand of 'when' operator must be named");
  // A node reached again while its own type is computed.
  Exp* loop = net.get_exp(NOT_n, one);
  // get_exp can only use operands that exist already, so a cycle has to be closed afterwards with
  // set_operand.
  loop->set_operand(0, loop);
  EXPECT_EXIT(net.type(loop), ::testing::ExitedWithCode(1), "Net::type : infinite loop");
  Exp bare;
  bare.set_kind(PRE_n);
  EXPECT_EXIT(net.type(&bare), ::testing::ExitedWithCode(1),
              "file net_types:\nNet::type 'PRE_n' is not implemented");
  EXPECT_EXIT(net.clock(&bare), ::testing::ExitedWithCode(1),
              "file net_types:\nNet::clock 'PRE_n' is not implemented");
}

TEST(Writers, LinearCombinations) {
  SymbolTable symbols;
  Net net(&symbols);
  int x = symbols.add("%s", "x"), y = symbols.add("%s", "y");
  net.add_input(x, net.int_type(), net.base_clock());
  net.add_input(y, net.int_type(), net.base_clock());
  Exp* ops[2] = {net.get_ident_info(x)->ec_ref(), net.get_ident_info(y)->ec_ref()};
  int coefs[2] = {3, -1};
  // Terms come first and the constant last. A coefficient of 1 or -1 leaves just the sign, so 3,
  // -1 and -4 give 3*x -y -4. A zero constant after a term is left out, and a first positive item
  // has no plus sign.
  Exp icl(ICL_n, 2, ops, coefs, -4);
  EXPECT_EQ(written([&](PtyStream* o) { icl.print_def(o, &symbols); }), "3*x -y -4");
  int unit[2] = {-1, 2};
  Exp icl2(ICL_n, 2, ops, unit, 5);
  EXPECT_EQ(written([&](PtyStream* o) { icl2.print_def(o, &symbols); }), "-x +2*y +5");
  Fract rc[2] = {Fract(1), Fract(-3, 2)};
  Exp rcl(RCL_n, 2, ops, rc, Fract(0));
  EXPECT_EQ(written([&](PtyStream* o) { rcl.print_def(o, &symbols); }), "x -3/2*y");
  Exp only(RCL_n, 0, nullptr, rc, Fract(7, 3));
  EXPECT_EQ(written([&](PtyStream* o) { only.print_def(o, &symbols); }), "7/3");
}

TEST(Writers, RecursionGuardOnACycle) {
  SymbolTable symbols;
  Net net(&symbols);
  // The shape of x = pre x + 1 once minimised: the sum reaches itself.
  Exp* one = net.get_int_const(symbols.add("%s", "1"));
  Exp* sum = net.get_exp(PLUS_n, one, one);
  Exp* last = net.get_exp(LAST_n, sum);
  sum->set_operand(0, last);
  // The walk goes from sum to last and back to sum; the second meeting writes the warning in place
  // of the operand and stops the descent.
  EXPECT_EQ(written([&](PtyStream* o) { net.print_exp(o, sum); }), "(last(WARNING : RECURSION ))+(1)");
  // A second call takes a new key: earlier flags do not matter.
  EXPECT_EQ(written([&](PtyStream* o) { net.print_exp(o, sum); }), "(last(WARNING : RECURSION ))+(1)");
  // print_exp_def does not flag its starting node, so last is written a second time and the cut
  // falls where sum is met again.
  EXPECT_EQ(written([&](PtyStream* o) { net.print_exp_def(o, last); }),
            "last((last(WARNING : RECURSION ))+(1))");
}

TEST(Writers, CutTextOfASharedExpression) {
  SymbolTable symbols;
  Net net(&symbols);
  int x = symbols.add("%s", "x");
  net.add_input(x, net.int_type(), net.base_clock());
  // Each level uses the one below twice: written as a tree, 2^40 leaves.
  Exp* e = net.get_ident_info(x)->ec_ref();
  for (int i = 0; i < 40; ++i) e = net.get_exp(PLUS_n, e, e);
  std::string text = written([&](PtyStream* o) { net.print_exp(o, e, 400); });
  // The check leaves room above the limit of 400. The text opens one parenthesis per level down
  // the leftmost operand and ends in dots where it was cut.
  EXPECT_LT(text.size(), 1000u);
  EXPECT_EQ(text.substr(0, 10), "((((((((((");
  EXPECT_EQ(text.substr(text.size() - 3), "...");
  // A short expression is written whole under the same limit.
  Exp* one = net.get_int_const(symbols.add("%s", "1"));
  Exp* small = net.get_exp(PLUS_n, net.get_ident_info(x)->ec_ref(), one);
  EXPECT_EQ(written([&](PtyStream* o) { net.print_exp(o, small, 400); }), "(x)+(1)");
}

TEST(Writers, ProjectionAndFaults) {
  SymbolTable symbols;
  Net net(&symbols);
  int x = symbols.add("%s", "x");
  net.add_input(x, net.int_type(), net.base_clock());
  Exp* proj = net.get_exp(PROJ_n, net.get_ident_info(x)->ec_ref(), 2);
  EXPECT_EQ(written([&](PtyStream* o) { proj->print(o, &symbols); }), "proj(2)(x)");
  Exp anonymous_leaf;
  // INPUT_n is written by its name, so a node without an identifier leaves nothing to write, and
  // both writers end the program.
  anonymous_leaf.set_kind(INPUT_n);
  EXPECT_EXIT(written([&](PtyStream* o) { anonymous_leaf.print_def(o, &symbols); }),
              ::testing::ExitedWithCode(1),
              "file 'net':\nExp::print_def : 'INPUT_n' Exp must have an identifier");
  EXPECT_EXIT(written([&](PtyStream* o) { anonymous_leaf.Iprint_def(o, &symbols); }),
              ::testing::ExitedWithCode(1),
              "file 'net':\nExp::Iprint_def : 'INPUT_n' Exp must have an identifier");
  Exp empty;
  EXPECT_EXIT(written([&](PtyStream* o) { empty.print_def(o, &symbols); }),
              ::testing::ExitedWithCode(1), "file 'net':\nExp::print_def 'ERROR_n' is not implemented");
  // x is a known symbol but names an input, so it is the lookup among functions that fails.
  EXPECT_EXIT(written([&](PtyStream* o) { net.print_func_decl(x, o); }), ::testing::ExitedWithCode(1),
              "Net::print_func_decl : undeclared function `x`");
}

TEST(Reader, NodeNameDefinitionAndClocks) {
  // p and q share one declaration and are clocked by c0, which is declared only after them, so the
  // reader has to accept a clock name before its declaration.
  std::string path = write_file(
      "node n(x: int; (p, q : bool) when c0; c0 : bool) returns (y: int);\n"
      "let y = x + 1; tel\n");
  SymbolTable symbols;
  Net net(&symbols);
  ASSERT_EQ(EcParse(&net, &symbols, path.c_str()), 0);
  std::remove(path.c_str());
  EXPECT_STREQ(net.symbol(net.name()), "n");
  int x = symbols.find("%s", "x");
  int y = symbols.find("%s", "y");
  IdentInfo* yi = net.get_ident_info(y);
  ASSERT_NE(yi, nullptr);
  EXPECT_EQ(yi->ident_mode(), OUTPUT);
  Exp* def = yi->ec_def();
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->kind(), PLUS_n);
  EXPECT_EQ(def->operand(0), net.get_ident_info(x)->ec_ref());
  EXPECT_EQ(def->operand(1)->kind(), CONST_n);
  EXPECT_STREQ(net.symbol(def->operand(1)->ident()), "1");
  int c0 = symbols.find("%s", "c0");
  EXPECT_EQ(net.get_ident_info(symbols.find("%s", "p"))->clock(), c0);
  EXPECT_EQ(net.get_ident_info(symbols.find("%s", "q"))->clock(), c0);
  EXPECT_EQ(net.get_ident_info(x)->clock(), net.base_clock());
  EXPECT_EQ(net.nb_inputs(), 4);
}

TEST(Reader, ConversionDeclaredOncePerReading) {
  std::string path = write_file(
      "node n(i: int) returns (a, b: real);\nlet a = real(i); b = real i; tel\n");
  // Each reading has its own symbol table and network. Anything the reader kept from the first
  // one, such as a conversion already declared, would make the second come out different.
  for (int reading = 0; reading < 2; ++reading) {
    SymbolTable symbols;
    Net net(&symbols);
    ASSERT_EQ(EcParse(&net, &symbols, path.c_str()), 0);
    // Both spellings, real(i) and real i, lead to the single function int2real.
    EXPECT_EQ(net.nb_usr_funcs(), 1);
    int f = symbols.find("%s", "int2real");
    ASSERT_NE(net.get_func_info(f), nullptr);
    EXPECT_EQ(net.get_func_info(f)->inputs_type(), net.int_type());
    EXPECT_EQ(net.get_func_info(f)->outputs_type(), net.real_type());
    EXPECT_FALSE(net.get_func_info(f)->is_unsafe());
  }
  std::remove(path.c_str());
}

TEST(Reader, EmptyFileLeavesTheNetworkAsBuilt) {
  std::string path = write_file("(* only a comment *)\n");
  SymbolTable symbols;
  Net net(&symbols);
  EXPECT_EQ(EcParse(&net, &symbols, path.c_str()), 0);
  std::remove(path.c_str());
  EXPECT_EQ(net.name(), 0);
  EXPECT_EQ(net.nb_inputs(), 0);
  // The seven symbols are those the network itself puts in; the reader adds none.
  EXPECT_EQ(symbols.card(), 7);
}

TEST(Reader, ProcedureWithSemicolonResults) {
  std::string path = write_file(
      "function f(a: int; b: int) returns (c: int; d: int);\n"
      "node n(x: int) returns (y: int); let y = x; tel\n");
  SymbolTable symbols;
  Net net(&symbols);
  ASSERT_EQ(EcParse(&net, &symbols, path.c_str()), 0);
  std::remove(path.c_str());
  FuncInfo* f = net.get_func_info(symbols.find("%s", "f"));
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->is_proc());
  // Two parameters give four entries, so the list holds two per parameter and its length is not
  // the parameter count.
  EXPECT_EQ(IntList::length(f->inputs()), 4);
  EXPECT_EQ(f->inputs_type()->is_tuple(), 1);
}

TEST(Reader, LetterTest) {
  EXPECT_TRUE(islettre('a'));
  EXPECT_TRUE(islettre('Z'));
  EXPECT_TRUE(islettre('7'));
  EXPECT_TRUE(islettre('_'));
  EXPECT_FALSE(islettre('-'));
  EXPECT_FALSE(islettre(' '));
  // -1 is the usual value of EOF, so the function has to take an argument outside the range of
  // characters.
  EXPECT_FALSE(islettre(-1));
}

}  // namespace
