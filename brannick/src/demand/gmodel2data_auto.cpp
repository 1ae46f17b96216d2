/*
 * Builds the whole automaton from within the constructor: each state is evaluated under its own
 * bits, its action values and successor diagram go to the sequencer, and its successors are stored
 * in the state table. The vector being assembled lives in one scratch set of that table, the tamp,
 * so bits must be placed before each insertion. The value arrays are overwritten from one state to
 * the next.
 */
#include "brannick/gmodel2data_auto.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "brannick/brannick_args.h"
#include "brannick/g_model.h"
#include "brannick/oc_fmt_printer.h"
#include "brannick/sequence_mng.h"
#include "kettar/errors.h"

namespace {
// The integer itself is stored as the pointer value of the leaf, so a successor diagram ends in
// state numbers and not in expressions.
GBdd number_leaf(long k) { return GBdd::leaf(reinterpret_cast<void*>(static_cast<intptr_t>(k))); }

// Marks a local control whose value is being computed.
GBdd in_progress_mark() { return number_leaf(-1); }
}  // namespace

GModel2DataAuto::GModel2DataAuto(GModel* model, brannickArgs* options)
    : model_(model), options_(options), printer_(nullptr), sequencer_(nullptr), states_(nullptr),
      current_state_(0), current_row_(nullptr), local_control_values_(nullptr),
      statevar_values_(nullptr), action_values_(nullptr), transitions_(0)
{
    Verbose("building automaton (Data-driven improved) ... \n");
    const char* output_name = options->outfname();
    if (output_name == nullptr) {
        const char* node = model->node_name();
        // Three characters for the suffix and one for the terminating zero: a node name of 5
        // characters needs 9 bytes.
        size_t size = std::strlen(node) + 4;
        char* name = new char[size];
        std::snprintf(name, size, "%s.oc", node);
        output_name = name;
    }
    printer_ = new OcFmtPrinter(output_name, model, options->output_format(), options->big_real());
    OcFmtPrinter::install_interrupt_handler();
    sequencer_ = new SequenceMng(model, printer_, options->sequence_mode());
    printer_->print_module_prlg();
    printer_->print_automaton_prlg();

    int nb_svars = model->nb_statevars();
    states_ = new SetTable(nb_svars, options->max_states());
    states_->clear_tamp();
    VarSet* init = model->initial_state();
    if (init != nullptr) {
        init->reset();
        for (int k = init->next(); k != 0; k = init->next())
            states_->add_to_tamp(k);
    }
    // Stores the initial state before the exploration starts; treat_state counts on it having
    // number 0.
    if (states_->insert_tamp() < 0)
        Error("Sorry, too much states");

    int nb_locals = model->nb_local_controls();
    local_control_values_ = new GBdd[nb_locals > 0 ? nb_locals : 1];
    action_values_ = new GBdd[model->SEQ_nb_actions()];
    statevar_values_ = new GBdd[nb_svars > 0 ? nb_svars : 1];
    transitions_ = 0;

    // The table is its own queue: states stored while one is treated come
    // later in the iteration, so the exploration is breadth first.
    while (states_->iterate(&current_state_, &current_row_))
        treat_state(current_state_);

    Verbose("\rDONE => %5d states %5d transitions           \n", states_->cardinal(), transitions_);
    printer_->print_automaton_eplg();
    printer_->print_module_eplg();
}

void GModel2DataAuto::treat_state(int c)
{
    Verbose("\r     state no : %5d, remain : %5d               ", c, states_->cardinal() - c - 1);
    int nb_locals = model_->nb_local_controls();
    // Local control values depend on the state, so the cache is emptied first; null means not
    // computed yet.
    for (int l = 0; l < nb_locals; ++l)
        local_control_values_[l] = GBdd::null();
    for (int l = 0; l < nb_locals; ++l)
        eval_local_control_in_state(l);

    assertion_ = GBdd::true_gbdd();
    int nb_asserts = model_->nb_assertions();
    for (int a = 0; a < nb_asserts; ++a) {
        assertion_ = assertion_.bdd_and(eval_bdd_in_state(model_->assertion_def(a)));
        if (assertion_.is_false()) {
            // In state 0 a false assertion leaves no possible reaction, so it is an error even
            // with a sink. In a later state the sink option decides between an error and a state
            // that loops on itself.
            if (c == 0)
                Error("inconsistant assertions");
            if (options_->build_sink() == 0)
                Error("inconsistant or non causal non-boolean assertions");
            break;
        }
    }

    int nb_actions = model_->SEQ_nb_actions();
    GBdd bottom = GBdd::leaf(model_->bottom_exp());
    for (int i = 0; i < nb_actions - 1; ++i) {
        // A value only has to be right where the assertion holds, which lets restrict simplify it
        // elsewhere. A false assertion leaves nothing to restrict to, hence the bottom leaf.
        if (assertion_.is_false())
            action_values_[i] = bottom;
        else
            action_values_[i] = eval_bdd_in_state(model_->SEQ_action_def(i)).restrict(assertion_);
    }
    // A state where the assertion cannot hold (only with "-sink") does
    // nothing and stays where it is.
    if (assertion_.is_false())
        next_state_diagram_ = number_leaf(c);
    else
        next_state_diagram_ = next_states();
    action_values_[nb_actions - 1] = next_state_diagram_;
    (*sequencer_)(c, action_values_, GBdd(assertion_));
}

// Specialises a diagram to the current state: a state variable is replaced by its known bit, so
// one branch is followed, while other conditions stay as nodes. If the test is on state variable 2
// and the current row contains 2, the result comes from the high branch alone.
GBdd GModel2DataAuto::eval_bdd_in_state(const GBdd& d)
{
    if (d.is_leaf())
        return d;
    int v = d.index();
    int s = model_->bdd_arg_to_svar_index(v);
    if (s != 0)
        return eval_bdd_in_state(states_->row_member(current_row_, s) ? d.high() : d.low());
    int l = model_->bdd_arg_to_local_ctrl_index(v);
    if (l != 0) {
        // The value of a local control is itself a diagram that may test other conditions, so the
        // branches are merged with ite; make_node could break the variable order.
        GBdd value = eval_local_control_in_state(l - 1);
        GBdd high = eval_bdd_in_state(d.high());
        GBdd low = eval_bdd_in_state(d.low());
        return value.ite(high, low);
    }
    GBdd high = eval_bdd_in_state(d.high());
    GBdd low = eval_bdd_in_state(d.low());
    return GBdd::make_node(v, high, low);
}

// Evaluates a definition at most once per state. The mark is stored before the recursion, so a
// definition that reaches itself stops with an error and does not recurse forever.
GBdd GModel2DataAuto::eval_local_control_in_state(int l)
{
    if (local_control_values_[l].is_null()) {
        local_control_values_[l] = in_progress_mark();
        GBdd value = eval_bdd_in_state(model_->local_control_def(l));
        local_control_values_[l] = value;
    } else if (local_control_values_[l] == in_progress_mark()) {
        IError("GModel2DataAuto::eval_local_control_in_state:\nunexpected loop\n");
    }
    return GBdd(local_control_values_[l]);
}

GBdd GModel2DataAuto::next_states()
{
    int n = model_->nb_statevars();
    // constrain needs an assertion that is not false; treat_state handles the false case without
    // coming here.
    for (int i = 0; i < n; ++i)
        statevar_values_[i] = eval_bdd_in_state(model_->statevar_def(i)).constrain(assertion_);
    return next_states_rec(1, statevar_values_);
}

// Places bit k from v[0], the next value of that variable under the choices made so far. When it
// depends on conditions, both bits are tried and the later functions are constrained to the
// matching half. If two variables are both defined by x, the high side stores {1,2} and the low
// side the empty set; {1} and {2} are never produced.
GBdd GModel2DataAuto::next_states_rec(int k, GBdd* v)
{
    int n = model_->nb_statevars();
    if (k > n) {
        // Counts paths, not distinct successors: two paths that lead to the same state add 2.
        ++transitions_;
        int number = states_->insert_tamp();
        if (number < 0)
            Error("Sorry, too much states");
        return number_leaf(number);
    }
    GBdd f = v[0];
    // The tamp still holds the bits of the branch explored before, so a false function has to
    // clear its bit explicitly.
    if (f.is_leaf()) {
        if (f.is_true())
            states_->add_to_tamp(k);
        else
            states_->remove_from_tamp(k);
        return next_states_rec(k + 1, v + 1);
    }
    int m = n - k;
    GBdd* w = new GBdd[m > 0 ? m : 1];
    states_->add_to_tamp(k);
    for (int j = 0; j < m; ++j)
        w[j] = v[j + 1].constrain(f);
    GBdd hi = next_states_rec(k + 1, w);
    states_->remove_from_tamp(k);
    GBdd not_f = !f;
    for (int j = 0; j < m; ++j)
        w[j] = v[j + 1].constrain(not_f);
    GBdd lo = next_states_rec(k + 1, w);
    delete[] w;
    return f.ite(hi, lo);
}
