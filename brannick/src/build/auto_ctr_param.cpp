/*
 * Gives the base class neutral answers, so that a derived parameter set needs to define only what
 * its builder asks for. Counts and options are 0 and tables and diagrams are null, while
 * accept_conditions() and strict_assertions() answer 1.
 */
#include "brannick/auto_ctr_param.h"

// ------------------------------------------------------------ AutoCtrParam

AutoCtrParam::~AutoCtrParam() {}

int AutoCtrParam::nb_controls() { return 0; }
// DataAutoCtr refuses 0 state variables, so its parameters must override this.
int AutoCtrParam::nb_statevars() { return 0; }
int AutoCtrParam::nb_assertions() { return 0; }
int AutoCtrParam::nb_conditions() { return 0; }
GBdd* AutoCtrParam::statevar_defs() { return nullptr; }
GBdd* AutoCtrParam::control_defs() { return nullptr; }
GBdd* AutoCtrParam::assertion_defs() { return nullptr; }
// A null handle means that there is no diagram, which differs from the constant false.
GBdd AutoCtrParam::assertion() { return GBdd::null(); }
GBdd AutoCtrParam::conditions_cube() { return GBdd::null(); }
GBdd AutoCtrParam::unctrl_cube() { return GBdd::null(); }
VarSet* AutoCtrParam::initial_state() { return nullptr; }
GBdd AutoCtrParam::initial_prop() { return GBdd::null(); }
GBdd AutoCtrParam::forall_conditions(GBdd const&) { return GBdd::null(); }
int AutoCtrParam::max_state_var_arg() { return 0; }
// State variables count from 1, so 0 says that the diagram variable is not one of them.
int AutoCtrParam::bdd_arg_to_svar_index(int) { return 0; }
int AutoCtrParam::bdd_arg_to_cond_index(int) { return 0; }
int AutoCtrParam::cond_index_to_bdd_arg(int) { return 0; }
int AutoCtrParam::svar_index_to_bdd_arg(int) { return 0; }
// Answering 0 would drop the branch being split.
int AutoCtrParam::accept_conditions(GBdd const&) { return 1; }
int AutoCtrParam::strict_assertions() { return 1; }
int AutoCtrParam::build_sink() { return 0; }
int AutoCtrParam::do_state_space() { return 0; }
int AutoCtrParam::causal_assert() { return 0; }
int AutoCtrParam::record_predecessors() { return 0; }
