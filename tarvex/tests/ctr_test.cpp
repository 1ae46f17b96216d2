// The shared-expression constructor: equal requests give one node, with the
// commutative kinds matched both ways and unsafe calls always new.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kettar/int_list.h"
#include "kettar/symbol_table.h"
#include "tarvex/net.h"
#include "tarvex/net_ctr.h"

// Checks when NetCtr answers a request with a node it already holds and when it makes a new one,
// comparing nodes by address. The fixture gives each test its own Net with two integer inputs, a
// safe function and an unsafe one. Boxes are taken with getabox, filled by update and
// set_operands, and entered with put_in_hash_tab, after which ordinary requests must find them. A
// long pseudo-random run compares the lookups with a plain list of entries, and the last test
// expects internal errors to end the process.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

struct CtrTest : ::testing::Test {
  // Must stay before net, whose initialiser takes its address: members are initialised in the
  // order of their declaration.
  SymbolTable symbols;
  Net* net = new Net(&symbols);
  NetCtr make;
  Exp* a;
  Exp* b;
  int safe_f;
  int unsafe_g;

  void SetUp() override {
    make.init(net);
    a = input("a");
    b = input("b");
    safe_f = function("f", 0);
    unsafe_g = function("g", 1);
  }

  // Returns the reference leaf of the new input, the form in which the tests use it as an operand.
  Exp* input(char const* name) {
    int s = symbols.add("%s", name);
    net->add_input(s, net->int_type(), net->base_clock());
    return net->get_ident_info(s)->ec_ref();
  }

  // Declares a function from one int to one int; each list holds a name followed by its type.
  int function(char const* name, int unsafe) {
    int s = symbols.add("%s", name);
    int x = symbols.add("x");
    int y = symbols.add("y");
    int it = symbols.add("int");
    IntList* ins = new IntList(x, new IntList(it));
    IntList* outs = new IntList(y, new IntList(it));
    net->add_usr_func(s, unsafe, net->int_type(), net->int_type(), ins, outs);
    return s;
  }
};

TEST_F(CtrTest, CommutativeKindsMatchSwappedOperands) {
  struct {
    ExpNature kind;
    bool shared;
  } rows[] = {{AND_n, true},  {OR_n, true},   {XOR_n, true},   {EQUAL_n, true}, {NEQ_n, true},
              {PLUS_n, true}, {TIMES_n, true}, {GTE_n, false}, {MINUS_n, false}, {IMPL_n, false}};
  for (auto const& row : rows) {
    Exp* ab = make(row.kind, a, b);
    EXPECT_EQ(ab, make(row.kind, a, b)) << nodekey(row.kind);
    // The swapped request must give the first node for the commutative kinds and a different one
    // for the rest.
    EXPECT_EQ(row.shared, ab == make(row.kind, b, a)) << nodekey(row.kind);
  }
  // Same operands, other kind: another node in the same bucket.
  EXPECT_NE(make(AND_n, a, b), make(OR_n, a, b));
}

TEST_F(CtrTest, UnsafeCallsAreAlwaysNew) {
  EXPECT_NE(make(CALL_n, a, unsafe_g), make(CALL_n, a, unsafe_g));
  EXPECT_EQ(make(CALL_n, a, safe_f), make(CALL_n, a, safe_f));
  EXPECT_EQ(make(PROJ_n, a, 1), make(PROJ_n, a, 1));
  EXPECT_NE(make(PROJ_n, a, 1), make(PROJ_n, a, 2));
  // unary_hash_code takes the operand alone, so these requests meet in one bucket, and the kind
  // and member number have to tell them apart.
  EXPECT_NE(make(PROJ_n, a, 1), make(NOT_n, a));
}

TEST_F(CtrTest, NegFoldsConstantsAndDoubleNegation) {
  EXPECT_EQ(net->false_exp(), make.neg(net->true_exp()));
  EXPECT_EQ(net->true_exp(), make.neg(net->false_exp()));
  EXPECT_EQ(net->nil_exp(), make.neg(net->nil_exp()));
  Exp* na = make.neg(a);
  EXPECT_EQ(NOT_n, na->kind());
  EXPECT_EQ(na, make(NOT_n, a));
  // Negating a NOT_n gives back its operand instead of stacking a second NOT_n.
  EXPECT_EQ(a, make.neg(na));
}

TEST_F(CtrTest, ConstantLeaves) {
  Exp* zero = make(0);
  EXPECT_EQ(zero, make(0));
  EXPECT_STREQ("0", symbols[zero->ident()]);
  EXPECT_STREQ("-12", symbols[make(-12)->ident()]);
  EXPECT_STREQ("0.500000", symbols[make(0.5f)->ident()]);
  // Six decimals would turn these into other values; they must read back.
  for (float v : {1e-7f, 3.25e-6f, -1e-9f, 123.456789f}) {
    Exp* c = make(v);
    float back = 0;
    ASSERT_EQ(1, sscanf(symbols[c->ident()], "%f", &back)) << symbols[c->ident()];
    // An exact comparison is meant: 1e-7 written with six decimals is 0.000000 and would read back
    // as 0.
    EXPECT_EQ(v, back) << symbols[c->ident()];
    EXPECT_EQ(v, net->get_ident_info(c->ident())->get_real_value());
  }
}

TEST_F(CtrTest, NaryHashesOnTheLastSixteenButMatchesAll) {
  Exp* ops[20];
  // Even places hold b and odd ones a, so setting ops[0] to a below is a real change. The last
  // sixteen of 20 are places 4 to 19, which leaves place 0 out.
  for (int i = 0; i < 20; i++) ops[i] = i % 2 ? a : b;
  Exp* t = make(TUPLE_n, 20, ops);
  EXPECT_EQ(t, make(TUPLE_n, 20, ops));
  ops[0] = a;  // outside the hashed part: same bucket, no match
  Exp* u = make(TUPLE_n, 20, ops);
  EXPECT_NE(t, u);
  EXPECT_EQ(NetCtr::tuple_hash_code(20, t->operands()), NetCtr::tuple_hash_code(20, u->operands()));
  // Dropping the first operand leaves the last sixteen as they were, so the operand count must
  // keep the two apart.
  EXPECT_NE(t, make(TUPLE_n, 19, ops + 1));
}

TEST_F(CtrTest, LinearCombinationsSumEqualOperands) {
  Exp* ops[3] = {a, b, a};
  Fract coefs[3] = {Fract(1), Fract(2), Fract(-1)};
  // a + 2b - a + 5: the two a terms cancel and leave 2b + 5, with a single operand.
  Exp* r = make(RCL_n, 3, ops, coefs, Fract(5));
  EXPECT_EQ(1, r->arity());
  EXPECT_EQ(b, r->operand(0));
  EXPECT_TRUE(r->fract_coefs()[0] == Fract(2));
  // The call rewrites the caller's operand array: ops[0] was a before it.
  EXPECT_EQ(b, ops[0]);
  Exp* again[1] = {b};
  Fract two[1] = {Fract(2)};
  EXPECT_EQ(r, make(RCL_n, 1, again, two, Fract(5)));
  // The constant term is part of the match: 2b + 4 is not 2b + 5.
  EXPECT_NE(r, make(RCL_n, 1, again, two, Fract(4)));

  Exp* iops[2] = {b, a};
  int icoefs[2] = {3, 4};
  Exp* i1 = make(ICL_n, 2, iops, icoefs, 0);
  Exp* iops2[2] = {a, b};
  int icoefs2[2] = {4, 3};
  // 3b + 4a and 4a + 3b are one node, each coefficient staying with its operand.
  EXPECT_EQ(i1, make(ICL_n, 2, iops2, icoefs2, 0));
}

TEST_F(CtrTest, BoxesEnteredAfterUpdateAreFound) {
  // Built directly rather than requested from make, so the box is what the requests below can
  // find.
  Exp* model = new Exp(AND_n, a, b);
  Exp* box = make.getabox();
  make.update(box, model);
  Exp* ops[2] = {b, a};
  box->set_operands(2, ops);
  // Entered after its operands are set, since the bucket is computed from them.
  make.put_in_hash_tab(box);
  EXPECT_EQ(box, make(AND_n, a, b));
  EXPECT_EQ(box, make(AND_n, b, a));
}

// Boxes equal to nodes already in the table: the newest entered answers, in
// either operand order for the commutative kinds.
TEST_F(CtrTest, NewestEnteredNodeAnswersFirst) {
  // The arity comes from the model, so y is ignored for a unary one and may be null.
  auto enter = [this](Exp* model, Exp* x, Exp* y) {
    Exp* box = make.getabox();
    make.update(box, model);
    Exp* ops[2] = {x, y};
    box->set_operands(model->arity(), ops);
    make.put_in_hash_tab(box);
    return box;
  };
  Exp* and_ab = make(AND_n, a, b);
  Exp* box_ba = enter(and_ab, b, a);
  // Being newer counts for more than operand order: box_ba answers "a and b" although and_ab
  // matches it exactly.
  EXPECT_EQ(box_ba, make(AND_n, a, b));
  EXPECT_EQ(box_ba, make(AND_n, b, a));
  Exp* box_ab = enter(and_ab, a, b);
  EXPECT_EQ(box_ab, make(AND_n, a, b));
  EXPECT_EQ(box_ab, make(AND_n, b, a));
  Exp* gte_ab = make(GTE_n, a, b);
  enter(gte_ab, b, a);
  // GTE_n is not commutative, so the newer box with swapped operands must not answer.
  EXPECT_EQ(gte_ab, make(GTE_n, a, b));
  Exp* p2 = make(PROJ_n, a, 2);
  Exp* box_p1 = enter(make(PROJ_n, a, 1), a, nullptr);
  EXPECT_EQ(box_p1, make(PROJ_n, a, 1));
  EXPECT_EQ(p2, make(PROJ_n, a, 2));
}

// Random requests and boxes against a model of the buckets: every node
// entered in its bucket's chain, newest first, and a lookup answering the
// chain's first match.
TEST_F(CtrTest, LookupsAnswerTheFirstMatchOfTheBucketChain) {
  struct Entered {
    int bucket;
    Exp* node;
  };
  std::vector<Entered> table;  // oldest first
  // Scans from the newest entry back. Only the unary requests compare the special value, and only
  // AND_n, with its two operands, asks for the swapped match.
  auto first_match = [&table](int bucket, ExpNature k, int n, Exp** ops, int special,
                              bool check_special, bool swapped) -> Exp* {
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
      Exp* e = it->node;
      if (it->bucket != bucket || e->kind() != k || e->arity() != n) continue;
      if (check_special && e->special_info() != special) continue;
      bool same = true;
      for (int i = 0; i < n && same; i++) same = e->operand(i) == ops[i];
      if (!same && swapped) same = e->operand(0) == ops[1] && e->operand(1) == ops[0];
      if (same) return e;
    }
    return nullptr;
  };
  // The three inputs stay at the front; nodes made later are appended and serve as operands and as
  // models for boxes.
  std::vector<Exp*> pool = {a, b, input("c")};
  unsigned r = 7;
  auto pick = [&r](size_t m) {
    // The seed is fixed, so a failing step comes back on each run. The shift drops the low bits,
    // which repeat with short periods in this kind of generator.
    r = r * 1103515245u + 12345u;
    return static_cast<size_t>((r >> 8) % m);
  };
  for (int step = 0; step < 4000; step++) {
    // Four is enough for the largest tuple: pick(3) gives 0 to 2, hence 2 to 4 operands.
    Exp* ops[4];
    for (Exp*& op : ops) op = pool[pick(pool.size())];
    Exp* expected = nullptr;
    Exp* got = nullptr;
    int bucket = 0;
    switch (pick(6)) {
      case 0: {
        ExpNature k = pick(2) ? AND_n : GTE_n;
        bucket = NetCtr::binary_hash_code(ops[0], ops[1]);
        expected = first_match(bucket, k, 2, ops, 0, false, k == AND_n);
        got = make(k, ops[0], ops[1]);
        break;
      }
      case 1:
        bucket = NetCtr::unary_hash_code(ops[0]);
        expected = first_match(bucket, NOT_n, 1, ops, 0, true, false);
        got = make(NOT_n, ops[0]);
        break;
      case 2: {
        int order = 1 + static_cast<int>(pick(3));
        bucket = NetCtr::unary_hash_code(ops[0]);
        expected = first_match(bucket, PROJ_n, 1, ops, order, true, false);
        got = make(PROJ_n, ops[0], order);
        break;
      }
      case 3:
        bucket = NetCtr::ternary_hash_code(ops[0], ops[1], ops[2]);
        expected = first_match(bucket, IF_n, 3, ops, 0, false, false);
        got = make(IF_n, ops[0], ops[1], ops[2]);
        break;
      case 4: {
        int n = 2 + static_cast<int>(pick(3));
        bucket = NetCtr::tuple_hash_code(n, ops);
        expected = first_match(bucket, TUPLE_n, n, ops, 0, false, false);
        got = make(TUPLE_n, n, ops);
        break;
      }
      default: {
        // A box copying a node of the pool, its operands swapped or not.
        if (pool.size() <= 3) continue;
        // Skips the three inputs: put_in_hash_tab refuses an INPUT_n expression.
        Exp* model = pool[3 + pick(pool.size() - 3)];
        Exp* box = make.getabox();
        make.update(box, model);
        std::vector<Exp*> box_ops(model->operands(), model->operands() + model->arity());
        if (box_ops.size() == 2 && pick(2)) std::swap(box_ops[0], box_ops[1]);
        box->set_operands(model->arity(), box_ops.data());
        make.put_in_hash_tab(box);
        int k = box->kind();
        if (k == NOT_n || k == PROJ_n)
          bucket = NetCtr::unary_hash_code(box->operand(0));
        else if (k == IF_n)
          bucket = NetCtr::ternary_hash_code(box->operand(0), box->operand(1), box->operand(2));
        else if (k == TUPLE_n)
          bucket = NetCtr::tuple_hash_code(box->arity(), box->operands());
        else
          bucket = NetCtr::binary_hash_code(box->operand(0), box->operand(1));
        // Listed as the newest entry even if an equal node exists, because it must now answer
        // ahead of that one.
        table.push_back({bucket, box});
        continue;
      }
    }
    ASSERT_NE(nullptr, got);
    if (expected) {
      // Stops at the first difference, since the list and the table would no longer agree in later
      // steps.
      ASSERT_EQ(expected, got) << "step " << step;
    } else {
      table.push_back({bucket, got});
      if (pool.size() < 60) pool.push_back(got);
    }
  }
}

using CtrDeathTest = CtrTest;

TEST_F(CtrDeathTest, InternalErrors) {
  EXPECT_EXIT(make.put_in_hash_tab(a), ::testing::ExitedWithCode(1),
              "NetCtr::put_in_hash_tab : unexpected 'INPUT_n' expression");
  Exp* box = make.getabox();
  make.update(box, make(NOT_n, a));
  // The box already went through update once, and a second time is an error. EXPECT_EXIT runs the
  // statement in a child process, so the test goes on after it.
  EXPECT_EXIT(make.update(box, a), ::testing::ExitedWithCode(1),
              "NetCtr::update : already updated expression");
  Exp* ops[1] = {a};
  int coefs[1] = {1};
  // Integer coefficients belong to ICL_n; asking for RCL_n with them must fail.
  EXPECT_EXIT(make(RCL_n, 1, ops, coefs, 0), ::testing::ExitedWithCode(1),
              "NetCtr::operator\\(\\) ICL_n was expected");
}

}  // namespace
