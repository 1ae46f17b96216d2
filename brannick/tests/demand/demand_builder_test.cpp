// The demand-driven builder on hand-made parameters: state variables are the
// diagram variables 0 .. n-1, conditions the ones above.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../fake_model.h"
#include "brannick/action_guards.h"
#include "brannick/auto_ctr_param.h"
#include "brannick/demand_auto_ctr.h"
#include "brannick/partition_info.h"
#include "brannick/model.h"
#include "tarvex/norm_net.h"

namespace {

// Answers the builder from three diagrams given by the test: next-state functions, initial states
// and assertion. With n functions, state variable k (from 1) is diagram variable k - 1, and
// quantifying the conditions means quantifying from variable n upwards. A test must therefore
// number its conditions from n: with one state variable the first condition is x(1), with two it
// is x(2).
class StubParam : public AutoCtrParam {
public:
    StubParam(std::vector<GBdd> next, GBdd init, GBdd assertion)
        : next_(next), init_(init), assertion_(assertion)
    {
        // The extra entry keeps the array non-empty even without state variables; it stays a
        // default-constructed diagram. The state variable and control definitions both return this
        // one array.
        defs_ = new GBdd[next.size() + 1];
        for (size_t i = 0; i < next.size(); ++i)
            defs_[i] = next[i];
    }
    int nb_statevars() override { return static_cast<int>(next_.size()); }
    GBdd* statevar_defs() override { return defs_; }
    GBdd* control_defs() override { return defs_; }
    GBdd assertion() override { return assertion_; }
    GBdd initial_prop() override { return init_; }
    GBdd forall_conditions(GBdd const& f) override { return GBdd::forall_x2max(nb_statevars(), f); }
    int max_state_var_arg() override { return nb_statevars() - 1; }
    int svar_index_to_bdd_arg(int k) override { return k - 1; }
    int build_sink() override { return sink_; }
    int do_state_space() override { return state_space_; }

    // Left public so that a test can change them, which it must do before build(), since the
    // builder runs to its end there.
    int sink_ = 0;
    int state_space_ = 1;

private:
    std::vector<GBdd> next_;
    GBdd* defs_;
    GBdd init_;
    GBdd assertion_;
};

// One action per diagram, then the next-state action.
class StubModel : public Model {
public:
    // Action i shows defs[i], and the count is one higher for the next-state action at the end.
    // That last index has no diagram here, so SEQ_action_def may be asked only for indices below
    // defs.size().
    explicit StubModel(std::vector<GBdd> defs) : Model(demo().net), defs_(defs) {}
    int SEQ_nb_actions() override { return static_cast<int>(defs_.size()) + 1; }
    GBdd SEQ_action_def(int i) override { return defs_[i]; }

private:
    std::vector<GBdd> defs_;
};

GBdd x(int i) { return GBdd::var(i); }
GBdd nx(int i) { return GBdd::nvar(i); }
const GBdd& T() { return GBdd::true_gbdd(); }
const GBdd& F() { return GBdd::false_gbdd(); }

// A transition leaf carries the number of the target state in place of a pointer, so the value is
// converted back and not dereferenced.
long leaf_number(const GBdd& d)
{
    EXPECT_TRUE(d.is_leaf());
    return static_cast<long>(reinterpret_cast<intptr_t>(d.leaf_value()));
}

struct Built {
    StubParam* param;
    StubModel* model;
    DemandAutoCtr* builder;
    std::vector<DDNode*> nodes;
    std::vector<GBdd> transitions;
};

// Runs the builder to exhaustion and keeps each state it delivers. The parameter object is
// borrowed and must outlive the result, while the model, guards and builder are allocated and left
// alive because the nodes are examined afterwards.
Built build(StubParam* param, std::vector<GBdd> actions, int variant = 0)
{
    demo();
    Built b;
    b.param = param;
    b.model = new StubModel(actions);
    b.builder = new DemandAutoCtr(param, new ActionGuards(b.model, param), variant);
    DDNode* node = nullptr;
    GBdd t;
    // A negative number ends the enumeration. The numbers must come as 0, 1, 2 and so on, which
    // lets the tests use a transition's leaf as an index into nodes and transitions.
    for (int k = b.builder->AUTO_first_state(&node, t); k >= 0;
         k = b.builder->AUTO_next_state(&node, t)) {
        EXPECT_EQ(k, static_cast<int>(b.nodes.size()));
        b.nodes.push_back(node);
        b.transitions.push_back(t);
    }
    return b;
}

TEST(DemandStateSpace, ToggleReachesBothValues)
{
    demo();
    StubParam p({nx(0)}, nx(0), T());
    Built b = build(&p, {x(0)});
    // From x0 false the successor is x0 true, and from there x0 false again, so both values are
    // reached and the set is the constant true.
    EXPECT_TRUE(b.builder->state_space() == T());
}

TEST(DemandStateSpace, ConstantNextValuesFixTheirVariables)
{
    demo();
    // x0 becomes true at once, x1 keeps its initial false.
    StubParam p({T(), x(1)}, nx(0).bdd_and(nx(1)), T());
    Built b = build(&p, {});
    // The run goes from (0,0) to (1,0) and stays there. Both values of x0 have been seen and x1
    // was never true, which leaves just the test on x1.
    EXPECT_TRUE(b.builder->state_space() == nx(1));
}

TEST(DemandStateSpace, InitialStateAloneWhenTheAssertionNeverHoldsThere)
{
    demo();
    // Condition c (variable 1) must be true where x0 is false: the initial
    // state meets it, its successor (x0 true) is reached but not imaged.
    StubParam p({T()}, nx(0), x(0).bdd_or(x(1)));
    Built b = build(&p, {});
    EXPECT_TRUE(b.builder->state_space() == T());
    // With x0 and c as the assertion, the initial state x0 false fails for both values of c.
    // Nothing is imaged from it, and the result is the initial set alone.
    EXPECT_TRUE(b.builder->compute_state_space(x(0).bdd_and(x(1))) == nx(0));
}

TEST(DemandStateSpace, RangeOfOneSharedFunction)
{
    demo();
    StubParam p({x(2), x(2)}, nx(0).bdd_and(nx(1)), T());
    Built b = build(&p, {});
    GBdd f[2] = {x(2), x(2)};
    GBdd both = x(0).bdd_and(x(1)).bdd_or(nx(0).bdd_and(nx(1)));
    // Both functions are the same variable, so the pair can only be (1,1) or (0,0). Treating the
    // two components as independent would wrongly give all four pairs.
    EXPECT_TRUE(b.builder->range(f, 0) == both);
    GBdd g[2] = {T(), F()};
    // Constant functions give a single point, here x0 true and x1 false.
    EXPECT_TRUE(b.builder->range(g, 0) == x(0).bdd_and(nx(1)));
}

TEST(DemandBuilder, ToggleHasTwoStatesGoingToEachOther)
{
    demo();
    // Both variants must give the same numbering, transitions and action values.
    for (int variant = 0; variant < 2; ++variant) {
        StubParam p({nx(0)}, nx(0), T());
        Built b = build(&p, {x(0)}, variant);
        ASSERT_EQ(b.nodes.size(), 2u);
        // The class holding the initial state comes first. The action shows x0, so its value is
        // false on state 0 and true on state 1, and this difference is what separates the two.
        EXPECT_TRUE(b.nodes[0]->state.diagram == nx(0));
        EXPECT_TRUE(b.nodes[1]->state.diagram == x(0));
        EXPECT_EQ(leaf_number(b.transitions[0]), 1);
        EXPECT_EQ(leaf_number(b.transitions[1]), 0);
        EXPECT_TRUE(b.nodes[0]->state.info->values[0] == F());
        EXPECT_TRUE(b.nodes[1]->state.info->values[0] == T());
    }
}

TEST(DemandBuilder, UniformVectorsMakeOneStateLoopingOnItself)
{
    demo();
    // Two counting bits whose values no action reads.
    StubParam p({nx(0), x(1).bdd_xor(x(0))}, nx(0).bdd_and(nx(1)), T());
    // With two state variables, variable 2 is a condition. The action's value is then the same
    // diagram x(2) for all four bit vectors, so no split is needed and the one class goes to
    // itself.
    Built b = build(&p, {x(2)});
    ASSERT_EQ(b.nodes.size(), 1u);
    EXPECT_EQ(leaf_number(b.transitions[0]), 0);
    EXPECT_TRUE(b.nodes[0]->state.info->values[0] == x(2));
    EXPECT_EQ(b.builder->nb_states(), 1);
}

TEST(DemandBuilder, ConditionsMakeTransitionTests)
{
    demo();
    // x0 := c; the action shows x0.
    StubParam p({x(1)}, nx(0), T());
    Built b = build(&p, {x(0)});
    ASSERT_EQ(b.nodes.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        GBdd t = b.transitions[k];
        ASSERT_FALSE(t.is_leaf());
        // The next value of x0 is the condition itself, so both states carry the same test on
        // variable 1: true leads to state 1, where x0 is true, and false to state 0.
        EXPECT_EQ(t.index(), 1);
        EXPECT_EQ(leaf_number(t.high()), 1);
        EXPECT_EQ(leaf_number(t.low()), 0);
    }
}

TEST(DemandBuilder, SinkClassDoesNothingAndLoops)
{
    demo();
    // From x0 true no condition value meets the assertion.
    StubParam p({T()}, nx(0), nx(0));
    // Must be set before build(), or the run would end as in the next test.
    p.sink_ = 1;
    Built b = build(&p, {x(1)});
    ASSERT_EQ(b.nodes.size(), 2u);
    EXPECT_EQ(leaf_number(b.transitions[0]), 1);
    // The class of x0 true is the sink: its transition is its own number, and its action value is
    // the bottom expression and not the x(1) that state 0 shows.
    EXPECT_EQ(leaf_number(b.transitions[1]), 1);
    GBdd bottom = GBdd::leaf(b.model->bottom_exp());
    EXPECT_TRUE(b.nodes[1]->state.info->values[0] == bottom);
    EXPECT_TRUE(b.nodes[0]->state.info->values[0] == x(1));
}

TEST(DemandBuilder, NonCausalWithoutSinkStops)
{
    demo();
    StubParam p({T()}, nx(0), nx(0));
    // The same parameters as the sink test, with sink_ left at 0. EXPECT_EXIT runs the build in a
    // child process, so the exit does not end the test program.
    EXPECT_EXIT(build(&p, {x(1)}), testing::ExitedWithCode(1), "non causal boolean assertions");
}

TEST(DemandBuilder, WithoutStateSpaceUnreachableVectorsCount)
{
    demo();
    // x1 never changes from false, but x1 true cannot meet the assertion.
    StubParam p({nx(0), x(1)}, nx(0).bdd_and(nx(1)), nx(1));
    Built b = build(&p, {});
    // From (0,0) only x0 changes, so the vectors with x1 true are never reached and their failure
    // to meet the assertion does not matter. With no action to tell them apart, the two reached
    // vectors form one state.
    EXPECT_EQ(b.nodes.size(), 1u);
    StubParam q({nx(0), x(1)}, nx(0).bdd_and(nx(1)), nx(1));
    // Without the reachable set the vectors with x1 true are considered too, and the same model is
    // refused.
    q.state_space_ = 0;
    EXPECT_EXIT(build(&q, {}), testing::ExitedWithCode(1), "non causal boolean assertions");
}

// Copies the linked list from its head, so the vector shows the stored order as well as the
// entries.
std::vector<DDNode*> pred_list(const DDNode* n)
{
    std::vector<DDNode*> r;
    for (DDCell* c = n->preds; c != nullptr; c = c->next())
        r.push_back(static_cast<DDNode*>(c->value()));
    return r;
}

TEST(DDNode, PredecessorsKeepTheirFirstArrivalOrderOnce)
{
    demo();
    StubParam p({nx(0)}, nx(0), T());
    Built b = build(&p, {});
    // Many classes leading to one, each arriving again later: past the
    // short lists the order and the single entries must not change.
    std::vector<DDNode*> from;
    for (int i = 0; i < 40; ++i)
        from.push_back(new DDNode());
    DDNode target;
    target.init_state(T(), &target, nullptr);
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 40; ++i)
            if (i % (round + 1) == 0 || round == 0)
                target.add_pred(from[(i * 7) % 40]);
    std::vector<DDNode*> expected;
    for (int i = 0; i < 40; ++i)
        expected.push_back(from[(i * 7) % 40]);
    EXPECT_EQ(pred_list(&target), expected);
    // A split forgets them: the part's list starts again.
    target.init_split(T(), from[0], from[1]);
    EXPECT_TRUE(pred_list(&target).empty());
    target.init_state(T(), &target, nullptr);
    // The node added twice appears once, at its first place, which shows that the reset also
    // forgot the earlier arrivals of from[3] and from[5].
    target.add_pred(from[3]);
    target.add_pred(from[5]);
    target.add_pred(from[3]);
    EXPECT_EQ(pred_list(&target), (std::vector<DDNode*>{from[3], from[5]}));
}

TEST(PartitionInfo, OnlyTheNextStateActionIsCompleteAtOnce)
{
    demo();
    StubParam p({nx(0)}, nx(0), T());
    StubModel m({});
    ActionGuards guards(&m, &p);
    DDState st;
    st.init(T(), nullptr, nullptr);
    PartitionInfo* slot = nullptr;
    PartitionInfo* first = nullptr;
    PartitionInfo* second = nullptr;
    Built b = build(&p, {});
    // With no action besides the next-state one, nothing can split the class: the returned cut is
    // the constant true, and the record is complete and given to the first part only.
    EXPECT_TRUE(compute_action_values(&guards, &st, &slot, &first, &second) == T());
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->complete, 1);
    EXPECT_EQ(first, slot);
    EXPECT_EQ(second, nullptr);
    // A complete record goes to both parts.
    EXPECT_TRUE(compute_action_values(&guards, &st, &slot, &first, &second) == T());
    EXPECT_EQ(first, slot);
    EXPECT_EQ(second, slot);
}

TEST(PartitionInfo, FirstValueMetKeepsTheRecord)
{
    demo();
    StubParam p({nx(0)}, nx(0), T());
    // Action 0 is uniform, action 1 is x0, action 2 is never reached.
    StubModel m({x(1), x(0), x(0).bdd_and(x(1))});
    ActionGuards guards(&m, &p);
    Built b = build(&p, {});
    DDState st;
    st.init(T(), nullptr, nullptr);
    PartitionInfo* slot = nullptr;
    PartitionInfo* first = nullptr;
    PartitionInfo* second = nullptr;
    GBdd cut = compute_action_values(&guards, &st, &slot, &first, &second);
    // Action 0 has the value x(1) in the whole class, so the scan goes on. Action 1 differs
    // between x0 true and x0 false, and the class is cut on x0.
    EXPECT_TRUE(cut == x(0));
    EXPECT_EQ(slot->complete, 0);
    EXPECT_TRUE(slot->values[0] == x(1));
    // The record keeps the value for x0 true and passes to the first part. The second part gets
    // none, since its value for action 1 differs. Action 2 lies beyond the cut, so its entry is
    // still null.
    EXPECT_TRUE(slot->values[1] == T());
    EXPECT_TRUE(slot->values[2].is_null());
    EXPECT_EQ(first, slot);
    EXPECT_EQ(second, nullptr);
    // The sink's record has the bottom expression for the three real actions. Index 3 is the
    // next-state action, whose entry stays null.
    PartitionInfo* sink = bottom_action_values(&guards);
    EXPECT_EQ(sink->complete, 1);
    EXPECT_TRUE(sink->values[2] == GBdd::leaf(m.bottom_exp()));
    EXPECT_TRUE(sink->values[3].is_null());
}

}  // namespace
