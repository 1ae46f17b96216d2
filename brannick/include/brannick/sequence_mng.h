// The sequential code of one automaton state: the actions' diagrams over the
// conditions the state does not fix become nested tests and calls, in the
// model's action order, with the next state last. The close strategy says
// how far a test extends before it is closed ("-S1" to "-S4").
#ifndef BRANNICK_SEQUENCE_MNG_H
#define BRANNICK_SEQUENCE_MNG_H

#include <unordered_map>
#include <utility>
#include <vector>

#include "bdd/gbdd.h"

class Exp;
class Model;
class ModelInfo;
class OcFmtPrinter;

// One array of the pool: one diagram per model action.
class BddArray {
public:
    BddArray(BddArray* prev, BddArray* next, int size);
    BddArray(const BddArray&) = delete;
    BddArray& operator=(const BddArray&) = delete;

    BddArray* get_next() const { return next_; }
    BddArray* get_prev() const { return prev_; }
    GBdd* get_array() const { return array_; }
    void set_next(BddArray* next) { next_ = next; }

private:
    BddArray* next_;
    BddArray* prev_;
    GBdd* array_;
};

class SequenceMng {
public:
    SequenceMng(Model* model, OcFmtPrinter* printer, int mode);
    SequenceMng(const SequenceMng&) = delete;
    SequenceMng& operator=(const SequenceMng&) = delete;

    // Writes state `state`: actions holds one diagram per model action (the
    // last is the next-state action), context holds in every reaction of it.
    void operator()(int state, GBdd* actions, GBdd context);

    // Arrays of the pool, taken and given back in nested order.
    GBdd* alloc_array();
    void free_array();

private:
    typedef int (SequenceMng::*CloseStrategy)(GBdd* array, int c, int i, int j);

    void gen_intervalle(int i, int j, GBdd* array, GBdd context);
    void write_leaf_effect(int i, const GBdd& d);
    void open_cond(int c);
    bool assigned(int c, int i, int& decider);
    int close_no_code_dup(GBdd* array, int c, int i, int j);
    int close_standard(GBdd* array, int c, int i, int j);
    int close_no_test_dup(GBdd* array, int c, int i, int j);
    int close_never(GBdd* array, int c, int i, int j);

    Model* model_;
    OcFmtPrinter* printer_;
    // The pool: current is the first array free for reuse (null when all
    // are out), last the newest array, size the number of actions.
    BddArray* current_;
    BddArray* last_;
    int size_;
    CloseStrategy close_;
    // The state's own diagrams, the tests taken down to the current point
    // (variable, branch), and the action position of each element.
    GBdd* state_actions_;
    std::vector<std::pair<int, bool>> path_;
    std::unordered_map<ModelInfo*, int> action_of_;
};

// True for the model's true, false and bottom constants.
bool PURE_VALUE(Exp* e, Model* model);

#endif
