// The demand-driven automaton builder ("-demand", "-demand2"): one symbolic
// state, a set of state vectors, is refined into classes until every class
// reachable from the initial one is stable (its actions are one function of
// the conditions over the whole class, and every condition valuation leads
// all its vectors into one class). Only reached classes are examined, and a
// class is examined again only when a class it leads to has been cut.
#ifndef BRANNICK_DEMAND_AUTO_CTR_H
#define BRANNICK_DEMAND_AUTO_CTR_H

#include <unordered_set>

#include "bdd/gbdd.h"

class ActionGuards;
class AutoCtrParam;
class PartitionInfo;
class PrecondComputer;
class DDNode;

// A list cell.
class DDCell {
public:
    DDCell(void* value, DDCell* next) : value_(value), next_(next) {}

    void* value() const { return value_; }
    DDCell* next() const { return next_; }
    void set_next(DDCell* next) { next_ = next; }

    // Appends a cell for value at the end of list; returns the list.
    static DDCell* append(DDCell* list, void* value);

private:
    void* value_;
    DDCell* next_;
};

// A class: its state vectors, its transition tree, its action values.
struct DDState {
    GBdd diagram;
    DDNode* tree = nullptr;
    PartitionInfo* info = nullptr;
    int number = -1;

    void init(const GBdd& d, DDNode* t, PartitionInfo* i);
};

// A former class cut in two; diagram holds, on the care set, for the pairs
// (state vector, conditions) whose successor lies in the first part.
struct DDSplit {
    GBdd diagram;
    DDNode* first = nullptr;
    DDNode* second = nullptr;

    void init(const GBdd& q, DDNode* f, DDNode* s);
};

// A test of the transition tree: a diagram over the conditions.
struct DDTrans {
    GBdd diagram;
    DDNode* then_part = nullptr;
    DDNode* else_part = nullptr;

    void init(const GBdd& c, DDNode* t, DDNode* e);
};

class DDNode {
public:
    enum Nature { NONE = 0, STATE = 1, SPLIT = 2, TRANS = 3 };

    DDNode();
    DDNode(const DDNode&) = delete;
    DDNode& operator=(const DDNode&) = delete;

    void init();
    void init_state(const GBdd& d, DDNode* tree, PartitionInfo* info);
    void init_split(const GBdd& q, DDNode* first, DDNode* second);
    void init_trans(const GBdd& c, DDNode* then_part, DDNode* else_part);

    DDState* is_state() { return nature == STATE ? &state : nullptr; }
    DDSplit* is_split() { return nature == SPLIT ? &split : nullptr; }

    void add_pred(DDNode* p);
    // Refines the transition tree rooted here for the class `from` under the
    // condition care set; result is true when the tree is stable, else the
    // predicate to cut `from` by. Returns the new root.
    DDNode* update_transition(DDNode* from, GBdd care, GBdd& result);
    DDNode* copy_transition();

    int nature;
    DDState state;
    DDSplit split;
    DDTrans trans;
    DDNode* next;
    DDNode* prev;
    int reached;
    DDCell* preds;
    // The last cell of preds, and past a few entries a set of its members:
    // a class that many classes lead to (a reset state) would otherwise
    // walk its whole list at every transition found towards it.
    DDCell* preds_tail = nullptr;
    std::unordered_set<DDNode*>* pred_index = nullptr;
};

class DemandAutoCtr {
public:
    // Builds the whole automaton; test_variant is 1 for "-demand2".
    DemandAutoCtr(AutoCtrParam* param, ActionGuards* actions, int test_variant);
    DemandAutoCtr(const DemandAutoCtr&) = delete;
    DemandAutoCtr& operator=(const DemandAutoCtr&) = delete;

    // The numbered states in number order; each call hands over one state's
    // node and transition diagram (leaves: state numbers) and returns its
    // number, or -1 past the last state.
    int AUTO_first_state(DDNode** node, GBdd& transitions);
    int AUTO_next_state(DDNode** node, GBdd& transitions);

    // The builder under construction, for the nodes and the action values.
    static DemandAutoCtr* current();

    int nb_states() const { return nb_states_; }
    int nb_nodes() const { return nb_nodes_; }
    const GBdd& state_space() const { return state_space_; }

    void add_to_treat(DDNode* n);
    int test_variant() const { return test_variant_; }

    GBdd split_guard(const GBdd& d, const GBdd& care, const GBdd& q, GBdd& guard);
    GBdd split_guard_test(const GBdd& d, const GBdd& care, const GBdd& q, GBdd& guard);
    GBdd stable_in_class(GBdd d, GBdd f, GBdd& value);
    GBdd stable_over_svars(int k, GBdd f, GBdd& value);

    // The reachable state vectors under the assertion a.
    GBdd compute_state_space(GBdd a);
    GBdd image(GBdd s);
    GBdd range(GBdd* f, int j);

private:
    friend class DDNode;

    void init_to_treat();
    DDNode* get_to_treat();
    void build_initial_sink_split(GBdd& sink);
    void refine();
    GBdd is_stable(DDNode* s, PartitionInfo** first, PartitionInfo** second);
    void split(DDNode* n, GBdd& p, PartitionInfo* first, PartitionInfo* second);
    int holds_initial(DDState* st);
    GBdd precond(GBdd t);
    // range over f[0 .. n - 1 - j], f[0] standing for position j, with the
    // ranges already found for the same functions.
    struct RangeMemo;
    GBdd range_from(GBdd* f, int j, RangeMemo& memo);
    void notify_split_to_preds(DDCell* list);
    int AUTO_add_state(DDNode* t);
    GBdd AUTO_trans_to_bdd(DDNode* t);

    AutoCtrParam* param_;
    GBdd state_space_;
    GBdd care_set_;
    ActionGuards* actions_;
    DDNode* root_;
    DDNode* to_treat_;
    PrecondComputer* precond_;
    int test_variant_;
    DDNode* initial_class_;
    DDCell* numbered_;
    DDCell* numbered_tail_;
    DDCell* cursor_;
    int next_number_;
    int nb_states_;
    int nb_to_treat_;
    int nb_nodes_;
};

#endif
