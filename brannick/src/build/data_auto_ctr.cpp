/*
 * Builds the automaton forward from the initial state, one stored state at a time. next_state()
 * takes the next row of the state table, restricts the next-state functions and the assertion to
 * it, and splits the results on the conditions until they are all constant. The constants form a
 * successor, which is inserted in the same table and so gets its own turn later. The result is a
 * diagram over the conditions with state numbers as leaves. Callers repeat next_state() until it
 * returns 0.
 */
#include "brannick/data_auto_ctr.h"

#include <cstdint>
#include <cstdio>

#include "brannick/auto_ctr_param.h"
#include "kettar/errors.h"

namespace {

// Leaves have this index, above every variable.
const int LEAF_INDEX = 0x7fffffff;

// The number itself is stored in the leaf's pointer, so nothing is allocated and the pointer must
// never be dereferenced.
GBdd state_leaf(int k)
{
    return GBdd::leaf(reinterpret_cast<void*>(static_cast<std::intptr_t>(k)));
}

void print_goto_leaf(FILE* s, void* v)
{
    std::fprintf(s, "goto %ld\n", static_cast<long>(reinterpret_cast<std::intptr_t>(v)));
}

}  // namespace

DataAutoCtr::DataAutoCtr(int max_states, AutoCtrParam* param)
    : param_(param), nb_statevars_(param->nb_statevars()), statevar_defs_(param->statevar_defs()),
      control_defs_(param->control_defs()), max_state_var_arg_(param->max_state_var_arg()),
      initial_state_(param->initial_state()), initial_prop_(param->initial_prop()),
      nb_conditions_(param->nb_conditions()), sink_(-1), max_states_(max_states), states_(nullptr),
      pred_numbers_(nullptr), pred_conditions_(nullptr), pool_(nullptr), pool_size_(0),
      pool_cursor_(nullptr), transitions_(0)
{
    // Without state variables the value vectors and the rows of the table would have no width.
    if (nb_statevars_ == 0)
        IError("DataAutoCtr: at least one state variable expected\n");

    // Each level of the split on conditions takes two vectors and splits
    // on a condition that no level above it split on.
    long pool_size = static_cast<long>(nb_statevars_) * (2L * nb_conditions_ + 1);
    // One base vector plus two per condition: 3 state variables and 2 conditions need 3 * (2 * 2 +
    // 1) = 15 diagrams. The sum is done in long because the size is then stored in an int.
    if (pool_size > 0x7fffffffL)
        Error("not enough memory for %ld diagrams", pool_size);
    pool_size_ = static_cast<int>(pool_size);
    pool_ = new GBdd[pool_size_];
    pool_cursor_ = pool_;

    states_ = new SetTable(nb_statevars_, max_states_);
    if (param_->record_predecessors()) {
        int n = states_->capacity() > 0 ? states_->capacity() : 1;
        pred_numbers_ = new int[n];
        pred_conditions_ = new GBdd*[n];
        for (int i = 0; i < n; ++i) {
            // Number -1 and a null condition mean that no transition into the state has been
            // recorded yet.
            pred_numbers_[i] = -1;
            pred_conditions_[i] = nullptr;
        }
    }

    // The initial state is stored before any other, so it gets the first number. A null set stands
    // for the state where every variable is false.
    states_->clear_tamp();
    if (initial_state_ != nullptr) {
        initial_state_->reset();
        for (int k = initial_state_->next(); k != 0; k = initial_state_->next())
            states_->add_to_tamp(k);
    }
    if (states_->insert_tamp() == -1)
        Error("Sorry, too much states");

    // The table must already hold the initial state here, as causal_assertion() is a method of
    // this half-built object.
    if (param_->causal_assert())
        assertion_ = causal_assertion();
    else
        assertion_ = param_->assertion();
    transitions_ = 0;
}

DataAutoCtr::~DataAutoCtr()
{
    if (pred_conditions_ != nullptr) {
        // The loop needs the table's capacity, so the table is deleted after it.
        for (int i = 0; i < states_->capacity(); ++i)
            delete pred_conditions_[i];
        delete[] pred_conditions_;
    }
    delete[] pred_numbers_;
    delete states_;
    delete[] pool_;
}

// Moves before it returns, so the first nb_statevars_ diagrams of the pool stay reserved for
// next_value(). Vectors are given back in the reverse order of their allocation.
GBdd* DataAutoCtr::get_value_table()
{
    pool_cursor_ += nb_statevars_;
    return pool_cursor_;
}

void DataAutoCtr::dispose_value_table()
{
    pool_cursor_ -= nb_statevars_;
}

int DataAutoCtr::next_state(int* number, VarSetWord** row, GBdd* transitions)
{
    int index;
    VarSetWord* r;
    if (!states_->iterate(&index, &r)) {
        Verbose("\rDONE => %5d states %5d transitions           \n", states_->cardinal(),
                transitions_);
        return 0;
    }
    // Printed before the successors are computed, so they are not counted: with 5 states stored
    // and number 2 in hand, 2 remain.
    Verbose("\r     state no : %5d, remain : %5d               ", index,
            states_->cardinal() - index - 1);
    *transitions = next_value(r, index);
    *number = index;
    *row = r;
    return 1;
}

GBdd DataAutoCtr::next_value(VarSetWord* row, int number)
{
    for (int k = 1; k <= nb_statevars_; ++k)
        pool_[k - 1] = restrict_to_state(statevar_defs_[k - 1], row);
    // Kept in a member, so it describes the last state treated.
    state_assertion_ = restrict_to_state(assertion_, row);
    if (state_assertion_.is_false()) {
        if (param_->build_sink()) {
            // Successors that violate the assertion all go to the sink, so
            // only the initial state can get here without being it.
            if (number == sink_)
                return state_leaf(sink_);
            // The initial state itself: the assertion never holds.
            Error("inconsistant assertions");
        }
        if (param_->strict_assertions())
            Error("non causal assertions (a)");
        // When assertions are not strict, a null diagram tells the caller that the state has no
        // transitions.
        return GBdd::null();
    }
    GBdd r = split_on_conditions(pool_, state_assertion_, GBdd::true_gbdd(), number);
    // The assertion is not false here, so a null result means that accept_conditions() refused
    // every valuation the assertion allows.
    if (r.is_null())
        Error("inconsistant or non causal non-boolean assertions");
    return r;
}

// Returns the transitions for the valuations in c, or null when none is possible. values and a are
// what remains of the functions and the assertion once the conditions in c are fixed.
GBdd DataAutoCtr::split_on_conditions(GBdd* values, GBdd const& a, GBdd const& c, int number)
{
    if (a.is_false())
        return GBdd::null();
    if (param_->accept_conditions(c) == 0)
        return GBdd::null();

    // The smallest index is the topmost variable in any of the diagrams, so one step down in each
    // of them fixes it everywhere.
    int top = a.index();
    for (int k = 0; k < nb_statevars_; ++k) {
        int i = values[k].index();
        if (i < top)
            top = i;
    }
    // All values are constant, so this valuation leads to a single successor.
    if (top == LEAF_INDEX) {
        ++transitions_;
        int k = get_next_state_value(values);
        if (param_->record_predecessors())
            record_predecessor(number, c, k);
        return state_leaf(k);
    }

    GBdd* lo = get_value_table();
    GBdd* hi = get_value_table();
    for (int k = nb_statevars_ - 1; k >= 0; --k) {
        GBdd const& v = values[k];
        if (v.index() == top) {
            lo[k] = v.low();
            hi[k] = v.high();
        } else {
            // This function does not depend on the top variable, so both branches take it whole.
            lo[k] = v;
            hi[k] = v;
        }
    }
    GBdd a_lo = a;
    GBdd a_hi = a;
    if (a.index() == top) {
        a_lo = a.low();
        a_hi = a.high();
    }
    // The then branch first: successors under a true condition get the
    // smaller numbers.
    GBdd r_hi = split_on_conditions(hi, a_hi, c.bdd_and(GBdd::var(top)), number);
    GBdd r_lo = split_on_conditions(lo, a_lo, c.bdd_and(GBdd::nvar(top)), number);
    GBdd r;
    // A null branch is a value the condition cannot take, so the other branch is returned without
    // a test. If both are null, so is the result.
    if (r_hi.is_null())
        r = r_lo;
    else if (r_lo.is_null())
        r = r_hi;
    else
        r = GBdd::make_node(top, r_hi, r_lo);
    // Both vectors are free once the two branches are done, which leaves the cursor where the
    // caller had it.
    dispose_value_table();
    dispose_value_table();
    return r;
}

// Turns constant values into a state number. A successor already in the table keeps its number,
// which is how loops in the automaton close.
int DataAutoCtr::get_next_state_value(GBdd* values)
{
    states_->clear_tamp();
    for (int k = nb_statevars_; k >= 1; --k) {
        GBdd const& v = values[k - 1];
        if (v.is_true())
            states_->add_to_tamp(k);
        else if (!v.is_false())
            IError("DataAutoCtr::get_next_state_value : unexpected value\n");
    }
    int k;
    // With a sink, a successor whose assertion is false under every condition is not stored on its
    // own. The first such row becomes the sink, say number 7, and later ones return 7 without
    // being inserted.
    if (!param_->build_sink()) {
        k = states_->insert_tamp();
    } else if (!restrict_to_state(assertion_, states_->tamp_value()).is_false()) {
        k = states_->insert_tamp();
    } else if (sink_ == -1) {
        k = states_->insert_tamp();
        sink_ = k;
    } else {
        k = sink_;
    }
    if (k == -1)
        Error("Sorry, too much states");
    return k;
}

// Replaces the state variables in f by their values in the row, leaving a diagram over conditions
// alone.
GBdd DataAutoCtr::restrict_to_state(GBdd const& f, VarSetWord* row)
{
    if (f.is_null() || f.is_leaf())
        return f;
    // Indices grow downwards, so beyond the last state variable only conditions follow and the
    // diagram can be shared as it is. With a limit of 4, a node of index 6 is returned untouched.
    int i = f.index();
    if (i > max_state_var_arg_)
        return f;
    // Zero means that variable i is a condition. It may lie above state variables, so both
    // branches are still restricted and the node is rebuilt.
    int k = param_->bdd_arg_to_svar_index(i);
    if (k != 0)
        return restrict_to_state(states_->row_member(row, k) ? f.high() : f.low(), row);
    GBdd hi = restrict_to_state(f.high(), row);
    GBdd lo = restrict_to_state(f.low(), row);
    return GBdd::make_node(i, hi, lo);
}

// The result can be false when a sink is built or assertions are not strict, so callers must
// expect it.
GBdd DataAutoCtr::state_assertion(VarSetWord* row)
{
    GBdd r = restrict_to_state(assertion_, row);
    if (r.is_false() && !param_->build_sink() && param_->strict_assertions())
        Error("non causal assertions (b)");
    return r;
}

// Keeps one source per state, the first found, and joins its conditions. If 5 is reached from 2
// under a and then under b, the record is 2 with a or b; a later arrival from 3 is ignored.
void DataAutoCtr::record_predecessor(int from, GBdd c, int to)
{
    if (pred_conditions_ == nullptr || to < 0 || to >= states_->capacity())
        return;
    if (pred_conditions_[to] == nullptr) {
        pred_numbers_[to] = from;
        pred_conditions_[to] = new GBdd(c);
    } else if (pred_numbers_[to] == from) {
        *pred_conditions_[to] = pred_conditions_[to]->bdd_or(c);
    }
}

// The diagram stays owned by this object. On the early null return *from is not written.
GBdd* DataAutoCtr::predecessor(int* from, int state)
{
    if (!param_->record_predecessors() || pred_conditions_ == nullptr || state < 0 ||
        state >= states_->capacity())
        return nullptr;
    *from = pred_numbers_[state];
    return pred_conditions_[state];
}

// The product of literals that is true in this state alone, over the variables of the diagrams.
GBdd DataAutoCtr::state_cube(VarSetWord* row)
{
    GBdd r = GBdd::true_gbdd();
    for (int k = nb_statevars_; k >= 1; --k) {
        int x = param_->svar_index_to_bdd_arg(k);
        r = r.bdd_and(states_->row_member(row, k) ? GBdd::var(x) : GBdd::nvar(x));
    }
    return r;
}

// Holds for the states and conditions whose successor is exactly this row: each function must give
// the value that the row has. The assertion is not included.
GBdd DataAutoCtr::state_precond(VarSetWord* row)
{
    GBdd r = GBdd::true_gbdd();
    for (int k = 1; k <= nb_statevars_; ++k) {
        GBdd const& d = statevar_defs_[k - 1];
        r = r.bdd_and(states_->row_member(row, k) ? d : !d);
    }
    return r;
}

// Uses variable k - 1 for state variable k instead of its usual diagram variable. Building from
// the highest index up keeps each node above its children. With two variables and only the first
// in the row, node 1 has true on its low side, and node 0 has node 1 on its high side.
GBdd DataAutoCtr::state_cube_by_index(VarSetWord* row)
{
    GBdd r = GBdd::true_gbdd();
    for (int k = nb_statevars_; k >= 1; --k) {
        if (states_->row_member(row, k))
            r = GBdd::make_node(k - 1, r, GBdd::false_gbdd());
        else
            r = GBdd::make_node(k - 1, GBdd::false_gbdd(), r);
    }
    return r;
}

void DataAutoCtr::print_transitions(GBdd const& t)
{
    t.print_tree(stdout, print_goto_leaf);
}

void DataAutoCtr::print_sop(GBdd const& t)
{
    t.println_sop();
}
