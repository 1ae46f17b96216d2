// What the explicit automaton builders see of a model: counts, next-state
// and assertion diagrams, condition cubes, the initial state, the maps
// between diagram variables and state-variable or condition numbers, and
// the options that change how the automaton is built.
//
// State variables are numbered 1 .. nb_statevars and conditions
// 1 .. nb_conditions; neither number is a diagram variable.
#ifndef BRANNICK_AUTO_CTR_PARAM_H
#define BRANNICK_AUTO_CTR_PARAM_H

#include "bdd/gbdd.h"

class GActModel;
class IntList;
class VarSet;

// Every question has a trivial answer here, so that a builder can be run on
// a hand-made parameter object that answers only what it needs.
class AutoCtrParam {
public:
    virtual ~AutoCtrParam();

    virtual int nb_controls();
    virtual int nb_statevars();
    virtual int nb_assertions();
    virtual int nb_conditions();
    // Entry k - 1: the next-state function of state variable k.
    virtual GBdd* statevar_defs();
    // Indexed by diagram variable; null diagrams for conditions.
    virtual GBdd* control_defs();
    virtual GBdd* assertion_defs();
    // The conjunction of all assertions.
    virtual GBdd assertion();
    // Cube of the diagram variables of all conditions.
    virtual GBdd conditions_cube();
    // Cube of the diagram variables of the "-unctrl" conditions.
    virtual GBdd unctrl_cube();
    // Numbers of the state variables true in the initial state.
    virtual VarSet* initial_state();
    virtual GBdd initial_prop();
    virtual GBdd forall_conditions(GBdd const& f);
    virtual int max_state_var_arg();
    virtual int bdd_arg_to_svar_index(int i);
    virtual int bdd_arg_to_cond_index(int i);
    virtual int cond_index_to_bdd_arg(int k);
    virtual int svar_index_to_bdd_arg(int k);
    // 1 lets the builder follow the condition valuation c, 0 prunes it.
    virtual int accept_conditions(GBdd const& c);
    // 1: a state whose assertion is false is fatal unless a sink is built.
    virtual int strict_assertions();
    virtual int build_sink();
    virtual int do_state_space();
    virtual int causal_assert();
    virtual int record_predecessors();
};

// The parameters of a guarded-action model and the command-line choices.
class Model2AutoParam : public AutoCtrParam {
public:
    // unctrl: condition numbers (from 1) named by "-unctrl", or null.
    Model2AutoParam(GActModel* model, int causal, IntList* unctrl, int build_sink,
                    int state_space);
    ~Model2AutoParam() override;
    Model2AutoParam(const Model2AutoParam&) = delete;
    Model2AutoParam& operator=(const Model2AutoParam&) = delete;

    int nb_controls() override;
    int nb_statevars() override;
    int nb_assertions() override;
    int nb_conditions() override;
    GBdd* statevar_defs() override;
    GBdd* control_defs() override;
    GBdd* assertion_defs() override;
    GBdd assertion() override;
    GBdd conditions_cube() override;
    GBdd unctrl_cube() override;
    VarSet* initial_state() override;
    GBdd initial_prop() override;
    GBdd forall_conditions(GBdd const& f) override;
    int max_state_var_arg() override;
    int bdd_arg_to_svar_index(int i) override;
    int bdd_arg_to_cond_index(int i) override;
    int cond_index_to_bdd_arg(int k) override;
    int svar_index_to_bdd_arg(int k) override;
    int build_sink() override;
    int do_state_space() override;
    int causal_assert() override;

    // The next-state function of state variable j + 1.
    GBdd statevar_def(int j);

private:
    GActModel* model_;
    // Computed on first request, then fixed.
    GBdd assertion_;
    GBdd conditions_cube_;
    GBdd unctrl_cube_;
    int build_sink_;
    int causal_;
    int state_space_;
    GBdd* control_defs_;
    IntList* unctrl_;
};

#endif
