/*
 * Builds an automaton by starting from one class that holds the whole state space and splitting
 * classes until each one treated is stable. A class taken from the work list must agree on its
 * action values and then on where its transitions lead; if not, its node becomes a split with two
 * new classes below it, and its reached predecessors are queued again. Transition trees may still
 * point to split nodes, which are resolved when the tree is next updated. Once the list is empty,
 * states are numbered from the initial class as the transitions are read out. Nodes count
 * themselves through the current builder, which must be set before the first is made.
 */
#include "brannick/demand_auto_ctr.h"

#include "brannick/action_guards.h"
#include "brannick/partition_info.h"
#include "brannick/auto_ctr_param.h"
#include "brannick/precond_computer.h"
#include "kettar/errors.h"

namespace {
// One builder per process: nodes and action values count and look up
// through it.
DemandAutoCtr* current_builder = nullptr;
}  // namespace

DemandAutoCtr* DemandAutoCtr::current() { return current_builder; }

// Returns the head of the list, which the caller must store, since it is the new cell when the
// list was empty.
DDCell* DDCell::append(DDCell* list, void* value)
{
    DDCell* cell = new DDCell(value, nullptr);
    if (list == nullptr)
        return cell;
    DDCell* last = list;
    while (last->next() != nullptr)
        last = last->next();
    last->set_next(cell);
    return list;
}

void DDState::init(const GBdd& d, DDNode* t, PartitionInfo* i)
{
    diagram = d;
    tree = t;
    info = i;
    // AUTO_add_state takes a negative number to mean not yet numbered.
    number = -1;
}

void DDSplit::init(const GBdd& q, DDNode* f, DDNode* s)
{
    diagram = q;
    first = f;
    second = s;
}

void DDTrans::init(const GBdd& c, DDNode* t, DDNode* e)
{
    diagram = c;
    then_part = t;
    else_part = e;
}

DDNode::DDNode()
{
    init();
    ++current_builder->nb_nodes_;
}

// Clears the links without unhooking the node from its neighbours, so a node must be off the work
// list when it changes its nature.
void DDNode::init()
{
    nature = NONE;
    next = nullptr;
    prev = nullptr;
    reached = 0;
    // The cells are dropped but not deleted, because split still walks them after its node has
    // been turned into a split.
    preds = nullptr;
    preds_tail = nullptr;
    delete pred_index;
    pred_index = nullptr;
}

void DDNode::init_state(const GBdd& d, DDNode* tree, PartitionInfo* info)
{
    init();
    nature = STATE;
    state.init(d, tree, info);
    ++current_builder->nb_states_;
}

void DDNode::init_split(const GBdd& q, DDNode* first, DDNode* second)
{
    init();
    nature = SPLIT;
    split.init(q, first, second);
    // The node stops being a state while its two halves have been counted as new ones, so a split
    // adds one in all: 1 becomes 3, then 2.
    --current_builder->nb_states_;
}

void DDNode::init_trans(const GBdd& c, DDNode* then_part, DDNode* else_part)
{
    init();
    nature = TRANS;
    trans.init(c, then_part, else_part);
}

namespace {
// Shorter predecessor lists are searched directly.
const int PRED_INDEX_FROM = 16;
}  // namespace

void DDNode::add_pred(DDNode* p)
{
    // The list keeps the order of first arrival, in which a split notifies
    // the predecessors; the set only answers whether p is in it.
    if (pred_index != nullptr) {
        if (!pred_index->insert(p).second)
            return;
    } else {
        int length = 0;
        for (DDCell* cell = preds; cell != nullptr; cell = cell->next()) {
            if (cell->value() == p)
                return;
            ++length;
        }
        // The set is built when a 17th distinct predecessor arrives, with 16 already in the list;
        // from then on the list is no longer searched.
        if (length >= PRED_INDEX_FROM) {
            pred_index = new std::unordered_set<DDNode*>();
            for (DDCell* cell = preds; cell != nullptr; cell = cell->next())
                pred_index->insert(static_cast<DDNode*>(cell->value()));
            pred_index->insert(p);
        }
    }
    DDCell* cell = new DDCell(p, nullptr);
    if (preds == nullptr)
        preds = cell;
    else
        preds_tail->set_next(cell);
    preds_tail = cell;
}

// Brings the transition tree of from up to date and returns the node to put in place of this one.
// Care gathers the guards on the path taken so far. A result of true means that all states of from
// agree on where they go; otherwise it is a predicate to split from by, and the walk stops there.
DDNode* DDNode::update_transition(DDNode* from, GBdd care, GBdd& result)
{
    switch (nature) {
    case STATE:
        // A class is queued when a transition first arrives at it, so classes that nothing reaches
        // are not refined.
        if (reached == 0) {
            reached = 1;
            current_builder->add_to_treat(this);
        }
        add_pred(from);
        result = GBdd::true_gbdd();
        return this;
    case TRANS:
        trans.then_part = trans.then_part->update_transition(from, care.bdd_and(trans.diagram), result);
        if (result.is_true())
            trans.else_part =
                trans.else_part->update_transition(from, care.bdd_and(!trans.diagram), result);
        return this;
    case SPLIT: {
        GBdd guard;
        if (current_builder->test_variant() != 0)
            result = current_builder->split_guard_test(from->state.diagram, care, split.diagram, guard);
        else
            result = current_builder->split_guard(from->state.diagram, care, split.diagram, guard);
        // The split node stays in the tree and is looked at again when the halves of from are
        // treated.
        if (!result.is_true())
            return this;
        if (guard.is_true())
            return split.first->update_transition(from, care, result);
        if (guard.is_false())
            return split.second->update_transition(from, care, result);
        DDNode* t1 = split.first->update_transition(from, care.bdd_and(guard), result);
        // If the first side has failed, the second goes into the new node as it is. The guard is
        // still kept, since it also holds for any part of from.
        DDNode* t2 = split.second;
        if (result.is_true())
            t2 = split.second->update_transition(from, care.bdd_and(!guard), result);
        DDNode* t = new DDNode();
        t->init_trans(guard, t1, t2);
        return t;
    }
    default:
        IError("DDNode::update_transition: bad nature");
    }
}

// Transition nodes are updated in place, so two classes must not share them. State and split nodes
// stand for the classes themselves and are shared by all the trees that lead to them.
DDNode* DDNode::copy_transition()
{
    switch (nature) {
    case STATE:
    case SPLIT:
        return this;
    case TRANS: {
        DDNode* t = new DDNode();
        DDNode* then_copy = trans.then_part->copy_transition();
        DDNode* else_copy = trans.else_part->copy_transition();
        t->init_trans(trans.diagram, then_copy, else_copy);
        return t;
    }
    default:
        IError("DDNode::copy_transition : bad nature");
    }
}

DemandAutoCtr::DemandAutoCtr(AutoCtrParam* param, ActionGuards* actions, int test_variant)
    : param_(param), actions_(actions), root_(nullptr), to_treat_(nullptr), precond_(nullptr),
      test_variant_(0), initial_class_(nullptr), numbered_(nullptr), numbered_tail_(nullptr),
      cursor_(nullptr), next_number_(0), nb_states_(0), nb_to_treat_(0), nb_nodes_(0)
{
    precond_ = new PrecondComputer(param->max_state_var_arg(), param->control_defs());
    // Must come before init_to_treat, which makes the first node.
    current_builder = this;
    init_to_treat();
    root_ = new DDNode();
    Verbose("building automaton (Demand-driven) ...\n");
    GBdd assertion = param->assertion();
    if (param->do_state_space() != 0)
        state_space_ = compute_state_space(assertion);
    else
        state_space_ = GBdd::true_gbdd();
    care_set_ = state_space_.bdd_and(assertion);
    // The states of the state space for which no values of the conditions meet the assertion.
    GBdd sink = param->forall_conditions(!care_set_).bdd_and(state_space_);
    if (!sink.is_false() && param->build_sink() == 0)
        Error("non causal boolean assertions");
    // The root is its own transition tree, since with a single class all transitions lead back to
    // it. Later splits turn the root into a split node, through which the trees that point to it
    // find the new classes.
    root_->init_state(state_space_, root_, no_partition_info(actions));
    add_to_treat(root_);
    initial_class_ = root_;
    numbered_ = nullptr;
    numbered_tail_ = nullptr;
    next_number_ = 0;
    test_variant_ = test_variant;
    if (param->build_sink() != 0 && !sink.is_false()) {
        // No reachable state meets the assertion: there is nothing to split
        // the sink from.
        if (care_set_.is_false())
            Error("inconsistant assertions");
        build_initial_sink_split(sink);
    }
    refine();
    AUTO_add_state(initial_class_);
}

// The list is a ring around a node that holds no state, so insertion and removal need no test for
// the ends. The ring is empty when that node points to itself.
void DemandAutoCtr::init_to_treat()
{
    to_treat_ = new DDNode();
    to_treat_->next = to_treat_;
    to_treat_->prev = to_treat_;
}

void DemandAutoCtr::add_to_treat(DDNode* n)
{
    // A node with a predecessor link is already in the list, and queuing it twice would break the
    // ring. This is why get_to_treat sets the links back to null.
    if (n->prev != nullptr)
        return;
    ++nb_to_treat_;
    n->next = to_treat_->next;
    n->prev = to_treat_;
    to_treat_->next->prev = n;
    to_treat_->next = n;
}

DDNode* DemandAutoCtr::get_to_treat()
{
    DDNode* n = to_treat_->next;
    if (n == to_treat_)
        return nullptr;
    if (n->nature != DDNode::STATE)
        IError("DemandAutoCtr::get_to_treat: bad node nature");
    to_treat_->next = n->next;
    n->next->prev = to_treat_;
    n->next = nullptr;
    n->prev = nullptr;
    --nb_to_treat_;
    return n;
}

void DemandAutoCtr::build_initial_sink_split(GBdd& sink)
{
    DDNode* s = get_to_treat();
    split(s, sink, bottom_action_values(actions_), s->state.info);
    if (s->is_split() == nullptr || s->split.first->is_state() == nullptr)
        IError("DemandAutoCtr::build_initial_sink_split : something's wrong");
    // The sink loops on itself, so its tree becomes its own node in place of the split root.
    s->split.first->state.tree = s->split.first;
}

void DemandAutoCtr::refine()
{
    for (;;) {
        DDNode* s = get_to_treat();
        if (s == nullptr)
            return;
        Verbose("\r     states : %5d remain : %5d (Nodes : %5d)         ", nb_states_, nb_to_treat_,
                nb_nodes_);
        PartitionInfo* first = nullptr;
        PartitionInfo* second = nullptr;
        GBdd p = is_stable(s, &first, &second);
        if (!p.is_true())
            split(s, p, first, second);
    }
}

// Returns true for a stable class and otherwise the predicate to split it by. Transitions are
// followed only once the action values agree, which avoids updating a tree for a class that is
// about to be split anyway.
GBdd DemandAutoCtr::is_stable(DDNode* s, PartitionInfo** first, PartitionInfo** second)
{
    if (s->nature != DDNode::STATE)
        IError("DemandAutoCtr::is_stable : bad nature");
    GBdd r = compute_action_values(actions_, &s->state, &s->state.info, first, second);
    if (r.is_true())
        s->state.tree = s->state.tree->update_transition(s, GBdd::true_gbdd(), r);
    return r;
}

// The first half satisfies p and takes over the transition tree, while the second gets a copy. A
// half is queued at once only if it holds the initial states; otherwise it waits until a
// transition reaches it.
void DemandAutoCtr::split(DDNode* n, GBdd& p, PartitionInfo* first, PartitionInfo* second)
{
    DDNode* p1 = new DDNode();
    p1->init_state(n->state.diagram.bdd_and(p), n->state.tree, first);
    p1->reached = holds_initial(&p1->state);
    if (p1->reached != 0) {
        initial_class_ = p1;
        add_to_treat(p1);
    }
    DDNode* p2 = new DDNode();
    p2->init_state(n->state.diagram.bdd_and(!p), n->state.tree->copy_transition(), second);
    p2->reached = holds_initial(&p2->state);
    if (p2->reached != 0) {
        initial_class_ = p2;
        add_to_treat(p2);
    }
    // The predecessors and the diagram are read before init_split, which clears the list. The
    // predicate q tells, from the current state and conditions, whether a transition into the old
    // class now goes to the first half.
    DDCell* preds = n->preds;
    GBdd q = precond(p.restrict(n->state.diagram)).restrict(care_set_);
    n->init_split(q, p1, p2);
    notify_split_to_preds(preds);
}

// The conjunction equals the initial property exactly when the class contains all of it.
int DemandAutoCtr::holds_initial(DDState* st)
{
    GBdd init = param_->initial_prop();
    return st->diagram.bdd_and(init) == init ? 1 : 0;
}

GBdd DemandAutoCtr::precond(GBdd t) { return (*precond_)(t); }

void DemandAutoCtr::notify_split_to_preds(DDCell* list)
{
    for (DDCell* cell = list; cell != nullptr; cell = cell->next()) {
        DDNode* n = static_cast<DDNode*>(cell->value());
        switch (n->nature) {
        case DDNode::STATE:
            if (n->reached != 0)
                add_to_treat(n);
            break;
        // A predecessor may have been split since it was recorded. That includes a class that was
        // its own predecessor, as it is already a split node by now.
        case DDNode::SPLIT:
            break;
        default:
            IError("DemandAutoCtr::notify_split_to_preds : bad nature");
        }
    }
}

GBdd DemandAutoCtr::split_guard(const GBdd& d, const GBdd& care, const GBdd& q, GBdd& guard)
{
    // Null tells the walk that no state has been seen yet, so that the first one sets the guard.
    guard = GBdd::null();
    return stable_in_class(d, q.constrain(care), guard);
}

GBdd DemandAutoCtr::split_guard_test(const GBdd& d, const GBdd& care, const GBdd& q, GBdd& guard)
{
    guard = GBdd::null();
    // Constraining by the class replaces the values at states outside it by values taken inside,
    // so that one walk over all the state variables sees nothing foreign to the class.
    GBdd f = d.bdd_and(q.constrain(care)).constrain(d);
    return stable_over_svars(1, f, guard);
}

// Walks the states of d and compares what f becomes in each, a function of the conditions, with
// the one found first. The result is true where they agree. A false branch of d holds no state and
// is not entered, so it cannot cause a split.
GBdd DemandAutoCtr::stable_in_class(GBdd d, GBdd f, GBdd& value)
{
    // Once f tests no state variable, every vector left in d sees the same
    // f: the first gives the answer and the others repeat it.
    if (d.is_true() || f.index() > param_->max_state_var_arg())
        return stable_over_svars(1, f, value);
    int i = d.index();
    GBdd high = d.high();
    GBdd low = d.low();
    if (low.is_false())
        return stable_in_class(high, f.pos_cofactor(i), value);
    if (high.is_false())
        return stable_in_class(low, f.neg_cofactor(i), value);
    // The order matters: the high branch goes first and sets the value that the low branch is
    // compared with.
    GBdd r1 = stable_in_class(high, f.pos_cofactor(i), value);
    GBdd r0 = stable_in_class(low, f.neg_cofactor(i), value);
    return GBdd::make_node(i, r1, r0);
}

// With f equal to c when s holds and to !c otherwise, the high side stores c and returns true, and
// the low side finds !c and returns false. The node made from them is s itself, the predicate that
// separates the two behaviours.
GBdd DemandAutoCtr::stable_over_svars(int k, GBdd f, GBdd& value)
{
    int n = param_->nb_statevars();
    // Past the variables f does not test, the cofactors are f itself; the
    // variables above f's root (all of them for a leaf) need no cofactor
    // to show it.
    int top = f.index();
    if (top > param_->max_state_var_arg())
        k = n + 1;
    while (k <= n) {
        int i = param_->svar_index_to_bdd_arg(k);
        if (i < top) {
            ++k;
            continue;
        }
        GBdd f1 = f.pos_cofactor(i);
        GBdd f0 = f.neg_cofactor(i);
        if (f1 == f0) {
            ++k;
            continue;
        }
        GBdd r1 = stable_over_svars(k + 1, f1, value);
        GBdd r0 = stable_over_svars(k + 1, f0, value);
        return GBdd::make_node(i, r1, r0);
    }
    if (value.is_null()) {
        value = f;
        return GBdd::true_gbdd();
    }
    return value == f ? GBdd::true_gbdd() : GBdd::false_gbdd();
}

int DemandAutoCtr::AUTO_add_state(DDNode* t)
{
    if (t->nature != DDNode::STATE)
        IError("DemandAutoCtr::AUTO_add_state : bad node nature");
    if (t->state.number < 0) {
        // The numbered list only grows at its end; keeping its last cell
        // spares a walk of the whole list per new state.
        DDCell* cell = new DDCell(t, nullptr);
        if (numbered_ == nullptr)
            numbered_ = cell;
        else
            numbered_tail_->set_next(cell);
        numbered_tail_ = cell;
        t->state.number = next_number_++;
    }
    return t->state.number;
}

// A leaf carries the number of the target state cast to a pointer, not an address, and must not be
// followed. Converting a tree numbers the states it meets for the first time.
GBdd DemandAutoCtr::AUTO_trans_to_bdd(DDNode* t)
{
    switch (t->nature) {
    case DDNode::STATE:
        return GBdd::leaf(reinterpret_cast<void*>(static_cast<intptr_t>(AUTO_add_state(t))));
    case DDNode::TRANS: {
        GBdd then_bdd = AUTO_trans_to_bdd(t->trans.then_part);
        GBdd else_bdd = AUTO_trans_to_bdd(t->trans.else_part);
        return t->trans.diagram.ite(then_bdd, else_bdd);
    }
    default:
        IError("DemandAutoCtr::AUTO_trans_to_bdd: bad node nature");
    }
}

int DemandAutoCtr::AUTO_first_state(DDNode** node, GBdd& transitions)
{
    cursor_ = numbered_;
    return AUTO_next_state(node, transitions);
}

// Returns -1 at the end of the list and then leaves both outputs untouched.
int DemandAutoCtr::AUTO_next_state(DDNode** node, GBdd& transitions)
{
    if (cursor_ == nullptr)
        return -1;
    DDNode* t = static_cast<DDNode*>(cursor_->value());
    *node = t;
    // Must come before the cursor moves on: the conversion can append new states, and at the last
    // cell the cursor would otherwise become null and miss them.
    transitions = AUTO_trans_to_bdd(t->state.tree);
    cursor_ = cursor_->next();
    return t->state.number;
}
