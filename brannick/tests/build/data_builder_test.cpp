// The data-driven builder and the precondition computer on hand-made
// parameter objects: state variables are diagram variables 0 .. n-1 and
// conditions n .. n+c-1, as the default diagram order numbers them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "brannick/auto_ctr_param.h"
#include "brannick/data_auto_ctr.h"
#include "brannick/precond_computer.h"
#include "brannick/var_set.h"
#include "kettar/errors.h"

namespace {

// Parameter object backed by plain public fields, so a test can set just what it needs before it
// makes a builder. Unless changed, the assertion is true, the initial state has every variable
// false, and the sink, causal and predecessor options are off.
class TestParam : public AutoCtrParam {
public:
    // The vectors get at least one element even for zero variables, so data() still points at an
    // element in the test that has no state variable.
    TestParam(int n, int c)
        : n_(n), c_(c), defs_(n > 0 ? n : 1), controls_(n + c > 0 ? n + c : 1), init_(n > 0 ? n : 1),
          assertion_(GBdd::true_gbdd())
    {
    }

    // State variable k (from 1) and condition k (from 1) as diagrams.
    GBdd x(int k) const { return GBdd::var(k - 1); }
    // Conditions come right after the state variables: with n = 2, c(1) is diagram variable 2 and
    // c(2) is variable 3.
    GBdd c(int k) const { return GBdd::var(n_ + k - 1); }

    // Both arrays get the definition, because the precondition computers here are given
    // control_defs() while statevar_defs() is served from the other one. Slots of controls_ past
    // the state variables are not set.
    void set_def(int k, GBdd const& d)
    {
        defs_[k - 1] = d;
        controls_[k - 1] = d;
    }
    void set_initial(int k) { init_.add(k); }

    int nb_controls() override { return n_ + c_; }
    int nb_statevars() override { return n_; }
    int nb_conditions() override { return c_; }
    GBdd* statevar_defs() override { return defs_.data(); }
    GBdd* control_defs() override { return controls_.data(); }
    GBdd assertion() override { return assertion_; }
    GBdd conditions_cube() override
    {
        // The conjunction is built from the bottom up, starting with the highest variable, so each
        // new node tests a smaller index than the node under it. The false branch of every node is
        // the false diagram.
        GBdd cube = GBdd::true_gbdd();
        for (int k = c_; k >= 1; --k)
            cube = GBdd::make_node(n_ + k - 1, cube, GBdd::false_gbdd());
        return cube;
    }
    GBdd unctrl_cube() override
    {
        // Nodes are stacked in the order of unctrl_, so its entries must be listed from highest to
        // lowest to keep the diagram ordered.
        GBdd cube = GBdd::true_gbdd();
        for (int k : unctrl_)
            cube = GBdd::make_node(n_ + k - 1, cube, GBdd::false_gbdd());
        return cube;
    }
    VarSet* initial_state() override { return &init_; }
    GBdd initial_prop() override
    {
        // Fixes every state variable to its initial value: with n = 2 and only 2 in the set, the
        // result is not x1 and x2.
        GBdd p = GBdd::true_gbdd();
        for (int k = 1; k <= n_; ++k)
            p = p.bdd_and(init_.member(k) ? x(k) : !x(k));
        return p;
    }
    int max_state_var_arg() override { return n_ - 1; }
    // The answer 0 means that the variable is of the other kind. With n = 2, argument 1 is state
    // variable 2, while argument 2 gives 0 here and 1 as a condition index.
    int bdd_arg_to_svar_index(int i) override { return i < n_ ? i + 1 : 0; }
    int bdd_arg_to_cond_index(int i) override { return i >= n_ ? i - n_ + 1 : 0; }
    int cond_index_to_bdd_arg(int k) override { return n_ + k - 1; }
    int svar_index_to_bdd_arg(int k) override { return k - 1; }
    int build_sink() override { return sink_; }
    int causal_assert() override { return causal_; }
    int record_predecessors() override { return record_; }

    int n_;
    int c_;
    std::vector<GBdd> defs_;
    std::vector<GBdd> controls_;
    VarSet init_;
    GBdd assertion_;
    std::vector<int> unctrl_;
    int sink_ = 0;
    int causal_ = 0;
    int record_ = 0;
};

// Transition diagrams end in leaves that carry the successor's number as a pointer value. The
// pointer is only compared, never followed.
GBdd leaf_of(int k)
{
    return GBdd::leaf(reinterpret_cast<void*>(static_cast<std::intptr_t>(k)));
}

// What a complete run produced; position i in both vectors belongs to state number i.
struct Built {
    int nb_states = 0;
    std::vector<GBdd> transitions;
    std::vector<std::vector<int>> rows;  // true state variables per state
};

Built run(DataAutoCtr& builder, int n)
{
    Built b;
    int number;
    VarSetWord* row;
    GBdd t;
    // Drives the builder until it has no state left to expand. Numbers must come out as 0, 1, 2
    // and so on, which is what lets the tests index the results by state.
    while (builder.next_state(&number, &row, &t)) {
        EXPECT_EQ(number, b.nb_states);
        b.transitions.push_back(t);
        std::vector<int> members;
        // Members are collected in ascending order, so a test can compare a row with a plain list
        // such as {1, 2}.
        for (int k = 1; k <= n; ++k)
            if (builder.states()->row_member(row, k))
                members.push_back(k);
        b.rows.push_back(members);
        ++b.nb_states;
    }
    return b;
}

// ------------------------------------------------------ precondition computer

TEST(PrecondComputer, ConstantsAreTheirOwnPrecondition)
{
    TestParam p(1, 1);
    p.set_def(1, p.c(1));
    PrecondComputer pc(0, p.control_defs());
    EXPECT_TRUE(pc(GBdd::true_gbdd()).is_true());
    EXPECT_TRUE(pc(GBdd::false_gbdd()).is_false());
    // A constant has no node to substitute, so the counter does not move.
    EXPECT_EQ(pc.counter(), 0u);
}

TEST(PrecondComputer, SubstitutesNextStateFunctions)
{
    // x1' = c1, x2' = x1 and c2: pre(x1 and not x2) = c1 and not (x1 and c2).
    TestParam p(2, 2);
    p.set_def(1, p.c(1));
    p.set_def(2, p.x(1).bdd_and(p.c(2)));
    // The first argument is the highest diagram variable that is a state variable, n - 1, the same
    // value as max_state_var_arg().
    PrecondComputer pc(1, p.control_defs());
    GBdd r = pc(p.x(1).bdd_and(!p.x(2)));
    EXPECT_TRUE(r == p.c(1).bdd_and(!p.x(1).bdd_and(p.c(2))));
    // One substitution for the x1 node and one for the x2 node.
    EXPECT_EQ(pc.counter(), 2u);
}

TEST(PrecondComputer, ConstantDefinitionsAreNotCounted)
{
    TestParam p(2, 1);
    p.set_def(1, GBdd::true_gbdd());
    p.set_def(2, GBdd::false_gbdd());
    // Both definitions are constants, so results are still replaced correctly while the counter
    // stays at zero, even for the conjunction.
    PrecondComputer pc(1, p.control_defs());
    EXPECT_TRUE(pc(p.x(1)).is_true());
    EXPECT_TRUE(pc(p.x(2)).is_false());
    EXPECT_TRUE(pc(p.x(1).bdd_and(!p.x(2))).is_true());
    EXPECT_EQ(pc.counter(), 0u);
}

TEST(PrecondComputer, NegationIsMemoisedWithTheNode)
{
    TestParam p(2, 2);
    p.set_def(1, p.c(1).bdd_or(p.x(2)));
    p.set_def(2, p.c(2));
    PrecondComputer pc(1, p.control_defs());
    GBdd f = p.x(1).bdd_xor(p.x(2));
    GBdd r = pc(f);
    // Saved before reset(), which sets the counter back to zero.
    std::uint64_t after_first = pc.counter();
    pc.reset(GBdd::true_gbdd(), nullptr, 0);
    // The memo survives the reset and serves the negated diagram too: had any node been
    // substituted again, the counter would no longer be 0.
    GBdd nr = pc(!f);
    EXPECT_TRUE(nr == !r);
    EXPECT_EQ(pc.counter(), 0u);
    EXPECT_GT(after_first, 0u);
}

TEST(PrecondComputer, TwoComputersKeepTheirOwnMemo)
{
    TestParam p(1, 1);
    p.set_def(1, p.c(1));
    TestParam q(1, 1);
    q.set_def(1, !q.c(1));
    // Both computers are asked about the same diagram x1 but hold opposite definitions. Distinct
    // marks keep b from picking up the result that a left for that node.
    PrecondComputer a(0, p.control_defs());
    PrecondComputer b(0, q.control_defs());
    EXPECT_NE(a.mark(), b.mark());
    EXPECT_TRUE(a(p.x(1)) == p.c(1));
    EXPECT_TRUE(b(q.x(1)) == !q.c(1));
}

TEST(PrecondComputerDeath, ConditionVariableIsABadArgument)
{
    TestParam p(1, 1);
    p.set_def(1, p.c(1));
    // With one state variable the limit is 0, so condition 1, which is diagram variable 1, lies
    // beyond what can be substituted.
    PrecondComputer pc(0, p.control_defs());
    EXPECT_EXIT(pc(p.c(1)), testing::ExitedWithCode(1),
                "PrecondComputer::operator\\(\\) : bad argument");
}

TEST(PrecondComputer, ProgressShowsThePercentageOfTheTotal)
{
    // Ten state variables each defined by its own condition: the chain
    // x1 and ... and x10 substitutes ten nodes.
    TestParam p(10, 10);
    GBdd f = GBdd::true_gbdd();
    // Going from x10 down to x1 adds each variable above the ones already in the chain.
    for (int k = 10; k >= 1; --k) {
        p.set_def(k, p.c(k));
        f = f.bdd_and(p.x(k));
    }
    PrecondComputer pc(9, p.control_defs());
    // The total is 40, so nine substitutions show 9 * 100 / 40 = 22 after truncation and ten show
    // 25. The last 25 in the expected text comes from the repeated call, which reports without
    // counting.
    pc.reset(GBdd::true_gbdd(), "label", 40);
    set_verbose_mode(1);
    testing::internal::CaptureStderr();
    GBdd r = pc(f);
    pc(f);  // a memo hit after the tenth node
    std::string err = testing::internal::GetCapturedStderr();
    set_verbose_mode(0);
    EXPECT_EQ(pc.counter(), 10u);
    EXPECT_NE(err.find("\rlabel (22 %)        \rlabel (25 %)        \rlabel (25 %)        "),
              std::string::npos)
        << err;
    // Replacing each state variable by its own condition turns the chain into the conjunction of
    // all ten conditions.
    EXPECT_TRUE(r == p.conditions_cube());
}

TEST(PrecondComputer, NoProgressWithoutTotal)
{
    TestParam p(1, 1);
    p.set_def(1, p.c(1));
    PrecondComputer pc(0, p.control_defs());
    // Even at verbose level 2 nothing is printed, since no reset() has given a label and a total.
    set_verbose_mode(2);
    testing::internal::CaptureStderr();
    pc(p.x(1));
    std::string err = testing::internal::GetCapturedStderr();
    set_verbose_mode(0);
    EXPECT_EQ(err, "");
}

// --------------------------------------------------------- data-driven builder

TEST(DataAutoCtr, StateVariablesKeepingTheirValueGiveOneState)
{
    // Each variable keeps its value, so the initial state {2} is its own only successor. The
    // transition diagram then tests nothing and is the bare leaf 0.
    TestParam p(2, 1);
    p.set_def(1, p.x(1));
    p.set_def(2, p.x(2));
    p.set_initial(2);
    DataAutoCtr builder(10, &p);
    set_verbose_mode(1);
    testing::internal::CaptureStderr();
    Built b = run(builder, 2);
    std::string err = testing::internal::GetCapturedStderr();
    set_verbose_mode(0);
    ASSERT_EQ(b.nb_states, 1);
    EXPECT_TRUE(b.transitions[0] == leaf_of(0));
    EXPECT_EQ(b.rows[0], std::vector<int>({2}));
    EXPECT_EQ(err,
              "\r     state no :     0, remain :     0               "
              "\rDONE =>     1 states     1 transitions           \n");
}

TEST(DataAutoCtr, TransitionDiagramTestsConditionsThenFirst)
{
    // x1' = c1: under c1 the successor is found first and numbered 1.
    TestParam p(1, 2);
    p.set_def(1, p.c(1));
    DataAutoCtr builder(10, &p);
    Built b = run(builder, 1);
    ASSERT_EQ(b.nb_states, 2);
    GBdd expected = GBdd::make_node(p.c(1).index(), leaf_of(1), leaf_of(0));
    EXPECT_TRUE(b.transitions[0] == expected);
    // The definition does not depend on the current state, so both states have the same diagram.
    EXPECT_TRUE(b.transitions[1] == expected);
    // Two branches on c1 from each of two states. The unused c2 is not tested and so does not
    // double the count.
    EXPECT_EQ(builder.nb_transitions(), 4);
    EXPECT_EQ(b.rows[1], std::vector<int>({1}));
}

TEST(DataAutoCtr, SameSuccessorUnderTwoValuationsIsOneStateTwoTransitions)
{
    // x1' = c1 or c2: the successor true is reached under two valuations.
    TestParam p(1, 2);
    p.set_def(1, p.c(1).bdd_or(p.c(2)));
    DataAutoCtr builder(10, &p);
    Built b = run(builder, 1);
    EXPECT_EQ(b.nb_states, 2);
    // Each state has three paths: c1, not c1 with c2, and neither. The first two lead to the same
    // state but are counted apart, which gives 2 * 3 = 6.
    EXPECT_EQ(builder.nb_transitions(), 6);
}

TEST(DataAutoCtr, AssertionDropsTheViolatingBranch)
{
    TestParam p(1, 1);
    p.set_def(1, p.c(1));
    // The assertion forbids c1, the only way to make x1 true. One branch is left, so the test on
    // c1 disappears and the diagram is a single leaf.
    p.assertion_ = !p.c(1);
    DataAutoCtr builder(10, &p);
    Built b = run(builder, 1);
    ASSERT_EQ(b.nb_states, 1);
    EXPECT_TRUE(b.transitions[0] == leaf_of(0));
}

TEST(DataAutoCtrDeath, CapacityZeroStopsAtOnce)
{
    TestParam p(1, 0);
    p.set_def(1, p.x(1));
    // The constructor already stores the initial state, so with no room it exits before any call
    // to next_state().
    EXPECT_EXIT(DataAutoCtr(0, &p), testing::ExitedWithCode(1), "Sorry, too much states");
}

TEST(DataAutoCtrDeath, OneStateMoreThanTheCapacityStops)
{
    TestParam p(1, 1);
    p.set_def(1, p.c(1));
    // One row is enough for the initial state, so construction succeeds; the exit comes in run(),
    // when the successor under c1 needs a second row.
    DataAutoCtr builder(1, &p);
    EXPECT_EXIT(run(builder, 1), testing::ExitedWithCode(1), "Sorry, too much states");
}

TEST(DataAutoCtrDeath, NoStateVariable)
{
    TestParam p(0, 1);
    EXPECT_EXIT(DataAutoCtr(10, &p), testing::ExitedWithCode(1),
                "DataAutoCtr: at least one state variable expected");
}

TEST(DataAutoCtrDeath, ValueThatIsNotBooleanIsInternal)
{
    TestParam p(1, 0);
    // The address of this variable makes a leaf that is neither true nor false. Construction
    // accepts it, and the error appears only when a successor value is computed.
    static int cookie;
    p.set_def(1, GBdd::leaf(&cookie));
    DataAutoCtr builder(10, &p);
    EXPECT_EXIT(run(builder, 1), testing::ExitedWithCode(1),
                "DataAutoCtr::get_next_state_value : unexpected value");
}

// x1' = c1 under the assertion "not x1": state 1 violates it.
TestParam* violating(int sink)
{
    // State 0, with x1 false, satisfies the assertion, and taking c1 leads to state 1, which does
    // not. The sink argument chooses whether the builder stops there or keeps state 1 as a sink.
    TestParam* p = new TestParam(1, 1);
    p->set_def(1, p->c(1));
    p->assertion_ = !p->x(1);
    p->sink_ = sink;
    return p;
}

TEST(DataAutoCtrDeath, FalseAssertionWithoutSinkIsNotCausal)
{
    TestParam* p = violating(0);
    DataAutoCtr builder(10, p);
    int number;
    VarSetWord* row;
    GBdd t;
    // The first call expands state 0 and must succeed, since the violating state is discovered
    // there but expanded only by the next call.
    ASSERT_TRUE(builder.next_state(&number, &row, &t));
    EXPECT_EXIT(builder.next_state(&number, &row, &t), testing::ExitedWithCode(1),
                "non causal assertions \\(a\\)");
    // The exit above happened in a child process, so this builder is unchanged and can be asked
    // directly about state 1, which ends in the other message.
    EXPECT_EXIT(builder.state_assertion(builder.states()->operator[](1)),
                testing::ExitedWithCode(1), "non causal assertions \\(b\\)");
}

TEST(DataAutoCtr, SinkLoopsOnItselfWithAFalseAssertion)
{
    TestParam* p = violating(1);
    DataAutoCtr builder(10, p);
    Built b = run(builder, 1);
    ASSERT_EQ(b.nb_states, 2);
    EXPECT_EQ(builder.sink(), 1);
    // The sink's only transition goes back to itself, and asking for its assertion gives false
    // where the builder without a sink would exit.
    EXPECT_TRUE(b.transitions[1] == leaf_of(1));
    EXPECT_TRUE(builder.state_assertion(builder.states()->operator[](1)).is_false());
}

TEST(DataAutoCtr, SinkGathersEveryViolatingSuccessor)
{
    // x1' = c1, x2' = c2; the assertion holds only where both are false.
    TestParam p(2, 2);
    p.set_def(1, p.c(1));
    p.set_def(2, p.c(2));
    // Three of the four valuations of c1 and c2 lead to a violating state, so without a sink there
    // would be three such states.
    p.assertion_ = (!p.x(1)).bdd_and(!p.x(2));
    p.sink_ = 1;
    DataAutoCtr builder(10, &p);
    Built b = run(builder, 2);
    // State 0, and one sink for the three violating successors.
    ASSERT_EQ(b.nb_states, 2);
    EXPECT_EQ(builder.sink(), 1);
    // The true branches are explored first, so the successor with both variables true is met first
    // and its row stands for the whole group.
    EXPECT_EQ(b.rows[1], std::vector<int>({1, 2}));
}

// With -sink, an initial state that violates the assertion is the program's
// fault: no reaction ever meets it.
TEST(DataAutoCtrDeath, SinkOnTheInitialStateIsAnInconsistentAssertion)
{
    TestParam* p = violating(1);
    // Makes the initial state itself violate the assertion, so the very first expansion fails.
    p->set_initial(1);
    DataAutoCtr builder(10, p);
    int number;
    VarSetWord* row;
    GBdd t;
    EXPECT_EXIT(builder.next_state(&number, &row, &t), testing::ExitedWithCode(1),
                "Error :\ninconsistant assertions");
}

TEST(DataAutoCtr, RestrictToStateKeepsConditions)
{
    TestParam p(2, 1);
    p.set_def(1, p.x(1));
    p.set_def(2, p.x(2));
    p.set_initial(1);
    DataAutoCtr builder(10, &p);
    // Row 0 is the initial state, present in the table as soon as the builder exists.
    VarSetWord* row = builder.states()->operator[](0);
    GBdd f = p.x(1).bdd_and(p.c(1)).bdd_or(p.x(2));
    // In this state x1 is true and x2 false, so (x1 and c1) or x2 reduces to c1: state variables
    // are replaced and conditions stay.
    EXPECT_TRUE(builder.restrict_to_state(f, row) == p.c(1));
    EXPECT_TRUE(builder.state_cube(row) == p.x(1).bdd_and(!p.x(2)));
    EXPECT_TRUE(builder.state_cube_by_index(row) == p.x(1).bdd_and(!p.x(2)));
    // Both variables keep their value, so the only state that leads to this one is itself and its
    // precondition equals its cube.
    EXPECT_TRUE(builder.state_precond(row) == p.x(1).bdd_and(!p.x(2)));
}

TEST(DataAutoCtr, RecordsTheFirstPredecessor)
{
    TestParam p(1, 2);
    p.set_def(1, p.c(1).bdd_or(p.c(2)));
    // Must be set before the builder is made and run, since predecessors are noted while states
    // are expanded.
    p.record_ = 1;
    DataAutoCtr builder(10, &p);
    run(builder, 1);
    // Starts at a value that is no state number, so the check below proves that the call wrote to
    // it.
    int from = -5;
    GBdd* c = builder.predecessor(&from, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(from, 0);
    // The recorded condition joins both ways from state 0 to state 1, under c1 and under c2 alone.
    EXPECT_TRUE(*c == p.c(1).bdd_or(p.c(2)));
}

// ------------------------------------------------------------ causal assertion

// The builder shares one precondition computer per process, made for the
// first builder's definitions: each causal case runs in a process of its own.
template <typename Body>
void in_own_process(Body body)
{
    // Output still buffered at the fork would be held by both processes and written twice, so it
    // is flushed first.
    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        std::fflush(nullptr);
        // Leaves without running the exit handlers or the remaining tests of the copied process.
        // Failures recorded in the child are not seen by the parent, so the exit status carries
        // them; a failed ASSERT in the body only returns from the body and still arrives here.
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Both conditions matter: a child killed by a signal has no exit status to trust, and must
    // count as failed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the case failed in its process";
}

TEST(CausalAssertion, ForbidsTheTransitionIntoAViolatingState)
{
    in_own_process([] {
        TestParam* p = violating(0);
        p->causal_ = 1;
        DataAutoCtr builder(10, p);
        // With x1 false, taking c1 would lead into the violating state, so the builder strengthens
        // not x1 by not c1.
        EXPECT_TRUE(builder.assertion() == (!p->x(1)).bdd_and(!p->c(1)));
        Built b = run(builder, 1);
        // The strengthened assertion removes the c1 branch, so state 1 is never created and no
        // sink is needed.
        ASSERT_EQ(b.nb_states, 1);
        EXPECT_TRUE(b.transitions[0] == leaf_of(0));
    });
}

TEST(CausalAssertion, UncontrollableConditionMakesItFalse)
{
    in_own_process([] {
        TestParam* p = violating(0);
        p->causal_ = 1;
        // Now c1 may not be forbidden, so no state can be kept from reaching the violating one,
        // and the assertion shrinks to false. The initial state then fails at its first expansion.
        p->unctrl_ = {1};
        DataAutoCtr builder(10, p);
        EXPECT_TRUE(builder.assertion().is_false());
        int number;
        VarSetWord* row;
        GBdd t;
        EXPECT_EXIT(builder.next_state(&number, &row, &t), testing::ExitedWithCode(1),
                    "non causal assertions \\(a\\)");
    });
}

TEST(CausalAssertion, ConstantAssertionIsUsedUnchangedAndSilently)
{
    in_own_process([] {
        TestParam p(1, 1);
        p.set_def(1, p.c(1));
        p.causal_ = 1;
        // The highest verbose level used in these tests, so that any step of the causal
        // computation would show in the captured text.
        set_verbose_mode(2);
        testing::internal::CaptureStderr();
        DataAutoCtr builder(10, &p);
        std::string err = testing::internal::GetCapturedStderr();
        set_verbose_mode(0);
        EXPECT_TRUE(builder.assertion().is_true());
        EXPECT_EQ(err, "");
    });
}

TEST(CausalAssertion, UnchangedFirstStepIsWrittenOnce)
{
    in_own_process([] {
        // The assertion only restricts conditions: every state stays causal.
        TestParam p(1, 1);
        p.set_def(1, p.c(1));
        // With x1 false, c1 must hold; with x1 true, both values are allowed. Every state
        // therefore keeps at least one permitted reaction, and the first step changes nothing.
        p.assertion_ = p.c(1).bdd_or(p.x(1));
        p.causal_ = 1;
        set_verbose_mode(1);
        testing::internal::CaptureStderr();
        DataAutoCtr builder(10, &p);
        std::string err = testing::internal::GetCapturedStderr();
        set_verbose_mode(0);
        EXPECT_TRUE(builder.assertion() == p.c(1).bdd_or(p.x(1)));
        EXPECT_NE(err.find("\rbuilding causal assert step 0 ... done\n"), std::string::npos) << err;
        // No second step may be announced once the first has left the assertion as it was.
        EXPECT_EQ(err.find("step 1"), std::string::npos) << err;
    });
}

TEST(CausalAssertion, OutsideTheReachableStatesTheAssertionIsFalse)
{
    in_own_process([] {
        // x2 never becomes true from the initial state: x1' = c1, x2' = x2.
        TestParam p(2, 1);
        p.set_def(1, p.c(1));
        p.set_def(2, p.x(2));
        p.assertion_ = p.x(2).bdd_or(p.c(1)).bdd_or(!p.x(1));
        p.causal_ = 1;
        DataAutoCtr builder(10, &p);
        GBdd a = builder.assertion();
        // States with x2 true satisfy the given assertion, yet the result excludes them because
        // they cannot be reached. The next check guards against a result that is false everywhere.
        EXPECT_TRUE(a.bdd_and(p.x(2)).is_false());
        EXPECT_FALSE(a.bdd_and(!p.x(2)).is_false());
    });
}

TEST(CausalAssertion, RangeOfConstantsIsOneState)
{
    in_own_process([] {
        TestParam p(2, 1);
        p.set_def(1, p.x(1));
        p.set_def(2, p.x(2));
        DataAutoCtr builder(10, &p);
        // range() gives the set of states that a vector of functions can produce; the builder's
        // own definitions play no part in the expected results. Two constants yield exactly one
        // state.
        GBdd v[2] = {GBdd::true_gbdd(), GBdd::false_gbdd()};
        EXPECT_TRUE(builder.range(v, 0) == p.x(1).bdd_and(!p.x(2)));
        // The same function in both places ties the variables together, so only both true or both
        // false can occur.
        GBdd w[2] = {p.c(1), p.c(1)};
        EXPECT_TRUE(builder.range(w, 0) == p.x(1).bdd_and(p.x(2)).bdd_or((!p.x(1)).bdd_and(!p.x(2))));
        // x1 follows c1 and may take either value while x2 is fixed to true, which leaves just x2.
        GBdd u[2] = {p.c(1), GBdd::true_gbdd()};
        EXPECT_TRUE(builder.range(u, 0) == p.x(2));
    });
}

TEST(CausalAssertion, ImageOfPairs)
{
    in_own_process([] {
        // x1' = c1 and x1, x2' = not x2: from (x1, not x2) the successors are
        // (c1, x2) for both values of c1.
        TestParam p(2, 1);
        p.set_def(1, p.c(1).bdd_and(p.x(1)));
        p.set_def(2, !p.x(2));
        DataAutoCtr builder(10, &p);
        GBdd img = builder.image(p.x(1).bdd_and(!p.x(2)));
        EXPECT_TRUE(img == p.x(2));
    });
}

TEST(CausalAssertion, BacktrackingFormGivesTheSameAssertion)
{
    in_own_process([] {
        TestParam* p = violating(0);
        // The causal option is off, so the constructor leaves the assertion alone and the method
        // is called directly. The expected result is the one the first causal test finds through
        // the option.
        DataAutoCtr builder(10, p);
        EXPECT_TRUE(builder.reachable_causal_assertion() == (!p->x(1)).bdd_and(!p->c(1)));
    });
}

TEST(CausalAssertion, BacktrackingStopsWhenEveryStateIsBad)
{
    in_own_process([] {
        TestParam* p = violating(0);
        // The assertion now requires x1, which is false in the initial state, so no causal
        // assertion can keep the program running and the method exits with an error.
        p->assertion_ = p->x(1);
        DataAutoCtr builder(10, p);
        EXPECT_EXIT(builder.reachable_causal_assertion(), testing::ExitedWithCode(1),
                    "inconsistant assertions \\(backtracking\\)");
    });
}

}  // namespace

