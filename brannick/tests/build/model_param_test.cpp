// The parameters of a real guarded-action model. The model initialises the
// diagram library, which accepts that only before its first node: this
// program holds the one test that builds a model.
#include <gtest/gtest.h>

#include <string>

#include "brannick/auto_ctr_param.h"
#include "brannick/gact_model.h"
#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "kettar/symbol_table.h"
#include "tarvex/ec_parse.h"
#include "tarvex/norm_net.h"

namespace {

// Returns null only when the parse reports an error, which the caller must check before using the
// model. The order is fixed: the parse fills the net, build() works on the parsed net, and only
// then is the model made from it. The table, net and model stay allocated for the rest of the
// program, so diagrams and parameters may keep pointing into them.
GActModel* load_model(const char* name)
{
    SymbolTable* table = new SymbolTable();
    NormNet* net = new NormNet(table, MINIMIZE, 0);
    std::string path = std::string(BRANNICK_FIXTURES) + "/" + name;
    if (EcParse(net, table, path.c_str()) != 0)
        return nullptr;
    net->build();
    return new GActModel(net, CTRL_BOOLEANS, 0, 1, 10000, 0);
}

// Gives back what one call of assertion() writes to standard error. Verbose mode is on only around
// that call and goes back to 0, so later calls in the test run with it off. The diagram itself is
// dropped here; callers ask for it again.
std::string assertion_progress(Model2AutoParam& p)
{
    set_verbose_mode(1);
    testing::internal::CaptureStderr();
    p.assertion();
    std::string err = testing::internal::GetCapturedStderr();
    set_verbose_mode(0);
    return err;
}

TEST(Model2AutoParam, AnswersFromTheModel)
{
    GActModel* m = load_model("arbiter.ec");
    ASSERT_NE(m, nullptr);
    Model2AutoParam p(m, 1, nullptr, 1, 0);
    EXPECT_EQ(p.causal_assert(), 1);
    EXPECT_EQ(p.build_sink(), 1);
    EXPECT_EQ(p.do_state_space(), 0);
    EXPECT_EQ(p.accept_conditions(GBdd::true_gbdd()), 1);
    EXPECT_EQ(p.strict_assertions(), 1);
    EXPECT_EQ(p.record_predecessors(), 0);
    ASSERT_EQ(p.nb_controls(), m->nb_statevars() + m->nb_conditions());
    ASSERT_GT(m->nb_conditions(), 0);

    // Control definitions: the next-state function of a state variable's
    // diagram variable, null for a condition's.
    for (int i = 0; i < p.nb_controls(); ++i) {
        // The index is one-based, with 0 meaning that the control is no state variable. That is
        // why the definition is read at k - 1.
        int k = p.bdd_arg_to_svar_index(i);
        if (k != 0)
            EXPECT_TRUE(p.control_defs()[i] == p.statevar_defs()[k - 1]) << i;
        else
            EXPECT_TRUE(p.control_defs()[i].is_null()) << i;
    }

    GBdd cube = GBdd::true_gbdd();
    // Conditions count from 1, unlike the controls above, and each is mapped to its diagram
    // variable before it joins the cube.
    for (int c = 1; c <= p.nb_conditions(); ++c)
        cube = cube.bdd_and(GBdd::var(p.cond_index_to_bdd_arg(c)));
    EXPECT_TRUE(p.conditions_cube() == cube);
    // Without "-unctrl" the cube is true, not null.
    EXPECT_TRUE(p.unctrl_cube().is_true());

    // One assertion: one progress step, then nothing on a second request.
    EXPECT_EQ(assertion_progress(p), "\rbuilding assertion bdd step 1 (on 1)    done\n");
    // The empty output shows that the first call kept its result in p, so f below is that kept
    // diagram.
    EXPECT_EQ(assertion_progress(p), "");
    GBdd f = p.assertion();
    // A constant f would make the quantification check below hold trivially, so f must test some
    // variable.
    EXPECT_FALSE(f.is_leaf());
    EXPECT_TRUE(p.forall_conditions(f) == GBdd::forall(cube, f));
    EXPECT_TRUE(p.forall_conditions(GBdd::true_gbdd()).is_true());

    // The same model with other settings: condition 1 is listed as uncontrollable, so the cube is
    // that single variable. The assertion must not depend on these settings, hence the comparison
    // with f.
    Model2AutoParam q(m, 0, new IntList(1), 0, 1);
    EXPECT_EQ(q.do_state_space(), 1);
    EXPECT_TRUE(q.unctrl_cube() == GBdd::var(q.cond_index_to_bdd_arg(1)));
    EXPECT_TRUE(q.assertion() == f);
}

TEST(AutoCtrParam, PlainParametersAnswerNothingButAcceptance)
{
    AutoCtrParam p;
    EXPECT_EQ(p.nb_controls() | p.nb_statevars() | p.nb_assertions() | p.nb_conditions(), 0);
    EXPECT_EQ(p.statevar_defs(), nullptr);
    EXPECT_EQ(p.control_defs(), nullptr);
    EXPECT_EQ(p.assertion_defs(), nullptr);
    EXPECT_EQ(p.initial_state(), nullptr);
    EXPECT_TRUE(p.assertion().is_null());
    EXPECT_TRUE(p.conditions_cube().is_null());
    EXPECT_TRUE(p.unctrl_cube().is_null());
    EXPECT_TRUE(p.initial_prop().is_null());
    EXPECT_TRUE(p.forall_conditions(GBdd::true_gbdd()).is_null());
    // The values are joined with a bitwise or, so one comparison with 0 fails as soon as a single
    // answer is nonzero.
    EXPECT_EQ(p.max_state_var_arg() | p.bdd_arg_to_svar_index(0) | p.bdd_arg_to_cond_index(0) |
                  p.cond_index_to_bdd_arg(1) | p.svar_index_to_bdd_arg(1),
              0);
    EXPECT_EQ(p.build_sink() | p.do_state_space() | p.causal_assert() | p.record_predecessors(), 0);
    EXPECT_EQ(p.accept_conditions(GBdd::false_gbdd()), 1);
    EXPECT_EQ(p.strict_assertions(), 1);
}

}  // namespace
