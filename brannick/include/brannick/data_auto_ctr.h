// The automaton of the data-driven algorithm, by explicit enumeration: a
// state is the vector of the boolean state variables, kept as a bit row of
// a SetTable; states are numbered in the order they are found (the initial
// state is 0) and treated in that order. Treating a state gives its
// transition diagram, which tests conditions only and whose leaves carry
// successor state numbers.
#ifndef BRANNICK_DATA_AUTO_CTR_H
#define BRANNICK_DATA_AUTO_CTR_H

#include "bdd/gbdd.h"
#include "brannick/var_set.h"

class AutoCtrParam;

class DataAutoCtr {
public:
    // Stores the initial state as state 0 and chooses the assertion (plain,
    // or causal with "-causal"). max_states is the capacity of the table.
    DataAutoCtr(int max_states, AutoCtrParam* param);
    ~DataAutoCtr();
    DataAutoCtr(const DataAutoCtr&) = delete;
    DataAutoCtr& operator=(const DataAutoCtr&) = delete;

    // 1 and the next untreated state (number, row, transition diagram);
    // 0 once every state has been treated.
    int next_state(int* number, VarSetWord** row, GBdd* transitions);
    // The assertion restricted to a state: a diagram over conditions.
    GBdd state_assertion(VarSetWord* row);
    // f with every state variable replaced by its value in the state.
    GBdd restrict_to_state(GBdd const& f, VarSetWord* row);

    // Unused by the drivers, kept for inspection.
    GBdd* predecessor(int* from, int state);
    GBdd state_cube(VarSetWord* row);
    GBdd state_precond(VarSetWord* row);
    GBdd state_cube_by_index(VarSetWord* row);
    void print_transitions(GBdd const& t);
    void print_sop(GBdd const& t);

    // The causal assertion and what it is computed with.
    GBdd causal_assertion();
    GBdd reachable_states(GBdd a);
    GBdd image(GBdd s);
    GBdd range(GBdd* values, int position);
    GBdd compute_precond(GBdd const& care, GBdd const& f, const char* label);
    // The backtracking form; nothing calls it.
    GBdd reachable_causal_assertion();
    void remove_bad_states(GBdd& states, GBdd& a, GBdd const& u, GBdd const& k);

    int nb_transitions() const { return transitions_; }
    int sink() const { return sink_; }
    GBdd const& assertion() const { return assertion_; }
    SetTable* states() const { return states_; }

private:
    GBdd next_value(VarSetWord* row, int number);
    GBdd split_on_conditions(GBdd* values, GBdd const& a, GBdd const& c, int number);
    int get_next_state_value(GBdd* values);
    void record_predecessor(int from, GBdd c, int to);
    GBdd* get_value_table();
    void dispose_value_table();

    AutoCtrParam* param_;
    int nb_statevars_;
    GBdd* statevar_defs_;
    GBdd* control_defs_;
    int max_state_var_arg_;
    VarSet* initial_state_;
    GBdd initial_prop_;
    int nb_conditions_;
    GBdd assertion_;
    GBdd state_assertion_;
    int sink_;
    int max_states_;
    SetTable* states_;
    int* pred_numbers_;
    GBdd** pred_conditions_;
    GBdd* pool_;
    int pool_size_;
    GBdd* pool_cursor_;
    int transitions_;
};

// Quantifiers that announce themselves at verbose level 2.
GBdd do_forall(GBdd cube, GBdd f);
GBdd do_exist(GBdd cube, GBdd f);

#endif
