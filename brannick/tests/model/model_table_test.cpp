// The element table's own operations: numbering within the capacity,
// naming, locations and their lookups, and the add operations' refusals.
#include <gtest/gtest.h>

#include <cstring>

#include "brannick/model.h"
#include "kettar/symbol_table.h"
#include "model_test_net.h"
#include "tarvex/net_ctr.h"
#include "tarvex/norm_net.h"

namespace {

// Opens the table to a test: a fresh link key and a chosen capacity.
class TableModel : public Model {
 public:
  // The expressions of the shared network are reused from test to test, so a table takes its own
  // link key before anything is added to it.
  TableModel() : Model(test_net().net) { link_key_ = take_a_key(); }
  void set_capacity(int n) { capacity_ = n; }
  // The closing step of control extraction: the table by number.
  void close() { close_extraction(); }
};

// A new table has no elements but already one location, of index 0 and boolean type. Locations
// made later therefore start at 1.
TEST(ModelTable, StartsWithTheBooleanLocationZero) {
  TableModel m;
  EXPECT_EQ(m.get_nb_loc(), 1);
  EXPECT_EQ(m.get_first_loc()->index, 0);
  EXPECT_EQ(m.get_first_loc()->type, test_net().net->bool_type());
  EXPECT_EQ(m.get_first_loc()->next, nullptr);
  EXPECT_EQ(m.nb_elts(), 0);
}

// The number counts additions, whether or not the element gets a name. The pure output takes
// number 3 silently, so the intermediate value added after it is MODELREF_4, not MODELREF_3.
TEST(ModelTable, ElementsAreNamedAfterTheirNumbers) {
  TestNet& t = test_net();
  TableModel m;
  ModelInfo* a = m.add_input(t.x, t.x->ident());
  ModelInfo* s = m.add_statevar((*t.maker)(INIT_n, t.b[0]));
  ModelInfo* o = m.add_pure_output(t.b[1], t.b[1]->ident());
  ModelInfo* i = m.add_impl((*t.maker)(PLUS_n, t.x, t.y));
  EXPECT_STREQ(t.net->symbol(a->model_ref()->ident()), "MODELREF_1");
  EXPECT_EQ(a->model_ref()->special_info(), 1);
  EXPECT_STREQ(t.net->symbol(s->model_ref()->ident()), "MODELREF_2");
  EXPECT_EQ(o->model_ref(), nullptr);  // pure outputs are not named, but counted
  EXPECT_STREQ(t.net->symbol(i->model_ref()->ident()), "MODELREF_4");
  EXPECT_EQ(m.exp_elt(t.x), a);
  EXPECT_EQ(m.exp_elt(t.b[1]), nullptr);
  // Locations run 0, 1, 2 ... in list order.
  int k = 0;
  for (ModelLoc* l = m.get_first_loc(); l != nullptr; l = l->next) EXPECT_EQ(l->index, k++);
  // Here k is the count of locations visited, so a list that is shorter or longer than the
  // recorded count fails.
  EXPECT_EQ(k, m.get_nb_loc());
  // The lookups by number and by reference come after closing. A state variable is already
  // present, so closing has no flag to add and number 4 is still the intermediate value.
  m.close();
  EXPECT_EQ(m.get_elt_info(4), i);
  EXPECT_EQ(m.ref_exp_to_loc_index(i->model_ref()), i->loc()->index);
}

TEST(ModelTable, RepeatedMarksChangeNothing) {
  TestNet& t = test_net();
  TableModel m;
  ModelInfo* c = m.add_input(t.b[2], t.b[2]->ident());
  m.add_cond(t.b[2]);
  m.add_cond(t.b[2]);
  // Two marks leave both indices at 1, while the first local control below reads 0: the numberings
  // do not share a starting value.
  EXPECT_EQ(c->condition_index(), 1);
  EXPECT_EQ(c->control_index(), 1);
  EXPECT_EQ(m.add_local_control(t.b[2]), c);
  EXPECT_EQ(c->local_control_index(), 0);
  EXPECT_EQ(m.nb_elts(), 1);
  Exp* sum = (*t.maker)(PLUS_n, t.y, t.z);
  ModelInfo* i = m.add_impl(sum, "first");
  // The element is found by its expression, so the second call returns the first element and its
  // new name is dropped.
  EXPECT_EQ(m.add_impl(sum, "second"), i);
  EXPECT_STREQ(i->source()->name, "first");
  // An output of an intermediate value takes its element over.
  EXPECT_EQ(m.add_output(sum, t.y->ident()), i);
  EXPECT_EQ(i->mode(), OUTSIG);
  // The two elements are the input b[2] and the sum; turning the sum into an output used no
  // further number.
  EXPECT_EQ(m.nb_elts(), 2);
}

// Unlike an intermediate value, an input keeps its element when it is also an output. The output
// is a second element defined by the input's reference, and looking up the expression still finds
// the input. Both count as signals, the input with index 0 and the output with index 1.
TEST(ModelTable, AnOutputOfAnInputIsACopy) {
  TestNet& t = test_net();
  TableModel m;
  ModelInfo* a = m.add_input(t.z, t.z->ident());
  ModelInfo* o = m.add_output(t.z, t.z->ident());
  EXPECT_NE(o, a);
  EXPECT_EQ(o->def(), a->model_ref());
  EXPECT_EQ(o->model_ref(), nullptr);
  EXPECT_EQ(m.exp_elt(t.z), a);
  EXPECT_EQ(m.get_nb_sig(), 2);
  EXPECT_EQ(o->signal_index(), 1);
}

TEST(ModelTableDeathTest, NumbersStopAtTheCapacity) {
  TableModel unbounded;
  for (int k = 1; k <= 50; k++) EXPECT_EQ(unbounded.incr_nb_elts(), k);
  // Without a state variable, closing adds the first-instant flag of false.
  TableModel closed;
  closed.close();
  EXPECT_EQ(closed.nb_elts(), 1);
  EXPECT_EQ(closed.get_elt_info(1)->mode(), STATEVAR);
  // The comparison is by pointer, so it relies on the maker returning the same node when an equal
  // expression is requested again.
  EXPECT_EQ(closed.get_elt_info(1)->exp(), (*test_net().maker)(INIT_n, test_net().net->false_exp()));
  TableModel m;
  m.set_capacity(2);
  m.incr_nb_elts();
  m.incr_nb_elts();
  // With capacity 2 the numbers 1 and 2 are given out and the third request ends the process with
  // status 1.
  EXPECT_EXIT(m.incr_nb_elts(), ::testing::ExitedWithCode(1), "Model:incr_nb_elts : elts_tab is full");
}

TEST(ModelTableDeathTest, ProcedureResultLookups) {
  TestNet& t = test_net();
  TableModel m;
  int names[] = {t.symbols->add("int"), t.symbols->add("bool"), t.symbols->add("real")};
  EcType* tuple = t.net->define_type(names, 3);
  int count = 0;
  // The locations come back as an array, one per component of the tuple in order, and their number
  // through the pointer.
  ModelLoc** res = m.add_proc_results(tuple, &count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(res[0]->type, t.net->int_type());
  EXPECT_EQ(res[2]->type, t.net->real_type());
  ModelInfo* p = m.add_input(t.y, t.y->ident());
  // The results are attached by hand to an input element; the projection lookup works from these
  // two fields, so no procedure call is needed.
  p->res_locs_ = res;
  p->nb_res_ = count;
  m.close();
  // Projections count from 1: number 3 selects res[2], and number 4 lies past the three results.
  EXPECT_EQ(m.proj_ref_exp_to_loc_index(p->model_ref(), 3), res[2]->index);
  EXPECT_EXIT(m.proj_ref_exp_to_loc_index(p->model_ref(), 4), ::testing::ExitedWithCode(1),
              "bad projection operation");
  // t.y has an element in this table, but it is the input expression itself and not that element's
  // reference, so the lookup refuses it.
  EXPECT_EXIT(m.ref_exp_to_loc_index(t.y), ::testing::ExitedWithCode(1),
              "called with not a model-ref expression");
}

TEST(ModelTableDeathTest, RefusedAdditions) {
  TestNet& t = test_net();
  TableModel m;
  Exp* init = (*t.maker)(INIT_n, t.b[3]);
  m.add_statevar(init);
  // A death test runs its statement in a child process, so the refused call leaves this table as
  // it was and init is still a state variable for the checks that follow.
  EXPECT_EXIT(m.add_statevar(init), ::testing::ExitedWithCode(1), "Model::add_statevar unexpected case");
  EXPECT_EXIT(m.add_impl(init), ::testing::ExitedWithCode(1), "Model::add_impl unexpected case");
  EXPECT_EXIT(m.add_cond(init), ::testing::ExitedWithCode(1), "Model::add_cond unexpected case");
  Exp* flag = (*t.maker)(INIT_n, t.b[2]);
  m.add_init_mem(flag);
  EXPECT_EXIT(m.add_init_mem(flag), ::testing::ExitedWithCode(1), "already treated INIT expression");
  EXPECT_EXIT(m.add_output(flag, 0), ::testing::ExitedWithCode(1), "Model::add_output unexpected case 'INIT_MEM'");
  EXPECT_EXIT(m.add_mem(t.r), ::testing::ExitedWithCode(1), "Model::add_mem unexpected case");
  // An output of a state variable is accepted, and like an output of an input it becomes a copy
  // that refers to the existing element.
  ModelInfo* copy = m.add_output(init, t.b[3]->ident());
  EXPECT_EQ(copy->def(), m.exp_elt(init)->model_ref());
}

}  // namespace

namespace {

// TableModel overrides none of these operations, so the calls reach the base versions, which end
// the process with a message naming the operation.
TEST(ModelTableDeathTest, TheBaseHasNoActions) {
  TableModel m;
  EXPECT_EXIT(m.SEQ_nb_actions(), ::testing::ExitedWithCode(1), "Model::SEQ_nb_actions is only virtual");
  EXPECT_EXIT(m.SEQ_nb_conds(), ::testing::ExitedWithCode(1), "Model::SEQ_nb_conds is only virtual");
  EXPECT_EXIT(m.SEQ_action_info(0), ::testing::ExitedWithCode(1), "Model::SEQ_action_info is only virtual");
  EXPECT_EXIT(m.SEQ_action_def(0), ::testing::ExitedWithCode(1), "Model::SEQ_action_def is only virtual");
  EXPECT_EXIT(m.SEQ_bdd_index_info(0), ::testing::ExitedWithCode(1),
              "Model::SEQ_bdd_index_info is only virtual");
  EXPECT_EXIT(m.check(static_cast<ControlMode>(-1), 0), ::testing::ExitedWithCode(1), "Model::check : unknown mode");
}

}  // namespace
