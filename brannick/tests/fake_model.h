// A hand-built model for the writer's and the sequencer's tests: the element
// table comes from the real Model operations, the action list and the
// diagram variables are set by the test.
#ifndef BRANNICK_TESTS_FAKE_MODEL_H
#define BRANNICK_TESTS_FAKE_MODEL_H

#include <string>
#include <vector>

#include "bdd/gbdd.h"
#include "brannick/model.h"

class NormNet;
class SymbolTable;

class FakeModel : public Model {
public:
    explicit FakeModel(NormNet* net);

    // Appends an action; its action index is its position.
    ModelInfo* act(ModelInfo* m);
    // Diagram variable v (from 0, in call order) tests this element.
    int cond_var(ModelInfo* m);
    // Appends the next-state action and makes the element table.
    void close();

    int SEQ_nb_actions() override { return static_cast<int>(actions_.size()); }
    int SEQ_nb_conds() override { return static_cast<int>(conds_.size()); }
    ModelInfo* SEQ_action_info(int i) override { return actions_[i]; }
    GBdd SEQ_action_def(int) override { return GBdd::true_gbdd(); }
    ModelInfo* SEQ_bdd_index_info(int v) override { return conds_[v]; }

private:
    std::vector<ModelInfo*> actions_;
    std::vector<ModelInfo*> conds_;
};

// The diagram library is initialised once per process with the true and
// false constants of this network as leaf values, so every test shares it.
struct DemoNet {
    SymbolTable* symbols;
    NormNet* net;
    int sym(const char* text);
    Exp* input(const char* name);
    Exp* output(const char* name);
    Exp* int_lit(const char* text);
    Exp* real_lit(const char* text);
};
DemoNet& demo();

// A leaf diagram of an expression, and the state-number leaf.
GBdd leaf(Exp* e);
GBdd state_leaf(int k);

std::string read_file(const std::string& path);

#endif
