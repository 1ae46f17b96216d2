/*
 * Gives the builders one place to ask about a model and the options of the run. Most answers are
 * passed on from the model, while the assertion and the two cubes of conditions are built on first
 * request and then kept. The constructor also lays out the state variable definitions by diagram
 * variable, the form in which the precondition computer looks them up.
 */
#include "brannick/auto_ctr_param.h"

#include "brannick/gact_model.h"
#include "kettar/errors.h"
#include "kettar/int_list.h"

// --------------------------------------------------------- Model2AutoParam

Model2AutoParam::Model2AutoParam(GActModel* model, int causal, IntList* unctrl, int build_sink,
                                 int state_space)
    : model_(model), build_sink_(build_sink), causal_(causal), state_space_(state_space),
      control_defs_(nullptr), unctrl_(unctrl)
{
    // Virtual calls made during construction reach this class's own versions, so the table comes
    // from the model even if a subclass overrides these operations.
    int n = nb_controls();
    control_defs_ = new GBdd[n > 0 ? n : 1];
    for (int i = 0; i < n; ++i) {
        // State variables are numbered from 1 and their definitions from 0, so index 3 reads
        // definition 2. Index 0 marks a variable that is no state variable, whose entry keeps its
        // default value.
        int k = bdd_arg_to_svar_index(i);
        if (k != 0)
            control_defs_[i] = statevar_def(k - 1);
    }
}

Model2AutoParam::~Model2AutoParam()
{
    assertion_ = GBdd::null();
    conditions_cube_ = GBdd::null();
    unctrl_cube_ = GBdd::null();
}

int Model2AutoParam::nb_controls() { return model_->nb_controls(); }
int Model2AutoParam::nb_statevars() { return model_->nb_statevars(); }
int Model2AutoParam::nb_assertions() { return model_->nb_assertions(); }
int Model2AutoParam::nb_conditions() { return model_->nb_conditions(); }
GBdd* Model2AutoParam::statevar_defs() { return model_->statevar_defs(); }
GBdd* Model2AutoParam::control_defs() { return control_defs_; }
GBdd* Model2AutoParam::assertion_defs() { return model_->assertion_defs(); }
VarSet* Model2AutoParam::initial_state() { return model_->initial_state(); }
GBdd Model2AutoParam::initial_prop() { return model_->initial_prop(); }
int Model2AutoParam::max_state_var_arg() { return model_->max_state_var_arg(); }
int Model2AutoParam::bdd_arg_to_svar_index(int i) { return model_->bdd_arg_to_svar_index(i); }
int Model2AutoParam::bdd_arg_to_cond_index(int i) { return model_->bdd_arg_to_cond_index(i); }
int Model2AutoParam::cond_index_to_bdd_arg(int k) { return model_->cond_index_to_bdd_arg(k); }
int Model2AutoParam::svar_index_to_bdd_arg(int k) { return model_->svar_index_to_bdd_arg(k); }
int Model2AutoParam::build_sink() { return build_sink_; }
int Model2AutoParam::do_state_space() { return state_space_; }
int Model2AutoParam::causal_assert() { return causal_; }

GBdd Model2AutoParam::statevar_def(int j) { return model_->statevar_def(j); }

// The caches below read the model through the virtual operations, so that
// a subclass answering them otherwise gets diagrams of its own.
GBdd Model2AutoParam::assertion()
{
    // Null means not yet built. With no assertions in the model the conjunction stays true.
    if (assertion_.is_null()) {
        GBdd conj = GBdd::true_gbdd();
        int n = nb_assertions();
        GBdd* defs = assertion_defs();
        for (int i = 0; i < n; ++i) {
            Verbose("\rbuilding assertion bdd step %d (on %d)  ", i + 1, n);
            conj = conj.bdd_and(defs[i]);
        }
        Verbose("  done\n");
        assertion_ = conj;
    }
    return assertion_;
}

GBdd Model2AutoParam::conditions_cube()
{
    if (conditions_cube_.is_null()) {
        GBdd cube = GBdd::true_gbdd();
        // Going down from the last condition leaves condition 1 at the root. With three conditions
        // the nodes are made for 3, 2 and 1, each on top of the one before, which relies on
        // diagram variables growing with the condition index.
        for (int k = nb_conditions(); k >= 1; --k)
            cube = GBdd::make_node(cond_index_to_bdd_arg(k), cube, GBdd::false_gbdd());
        conditions_cube_ = cube;
    }
    return conditions_cube_;
}

GBdd Model2AutoParam::unctrl_cube()
{
    if (unctrl_cube_.is_null()) {
        GBdd cube = GBdd::true_gbdd();
        // An empty list gives the true cube, not null, so callers that test for null still
        // quantify, over nothing.
        for (IntList* l = unctrl_; l != nullptr; l = l->tail())
            cube = GBdd::make_node(cond_index_to_bdd_arg(l->head()), cube, GBdd::false_gbdd());
        unctrl_cube_ = cube;
    }
    return unctrl_cube_;
}

// The root of the cube is its topmost condition, so one comparison covers them all. With 4 state
// variables, a root at variable 4 takes the short way, and a root at 3 needs the cube.
GBdd Model2AutoParam::forall_conditions(GBdd const& f)
{
    GBdd cube = conditions_cube();
    int n = nb_statevars();
    // With the conditions numbered after all state variables, quantifying
    // from the first condition variable up is the same and cheaper.
    if (cube.index() >= n)
        return GBdd::forall_x2max(n, f);
    return GBdd::forall(cube, f);
}
