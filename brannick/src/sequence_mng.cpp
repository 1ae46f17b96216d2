#include "brannick/sequence_mng.h"

#include <cstdint>
#include <unordered_set>

#include "brannick/model.h"
#include "brannick/oc_fmt_printer.h"
#include "kettar/errors.h"
#include "tarvex/exp.h"

BddArray::BddArray(BddArray* prev, BddArray* next, int size)
    : next_(next), prev_(prev), array_(new GBdd[size > 0 ? size : 1])
{
}

bool PURE_VALUE(Exp* e, Model* model)
{
    return e == model->true_exp() || e == model->false_exp() || e == model->bottom_exp();
}

SequenceMng::SequenceMng(Model* model, OcFmtPrinter* printer, int mode)
    : model_(model), printer_(printer), current_(nullptr), last_(nullptr),
      size_(model->SEQ_nb_actions()), close_(nullptr), state_actions_(nullptr)
{
    switch (mode) {
    case 0:
        close_ = &SequenceMng::close_no_code_dup;
        break;
    case 1:
        close_ = &SequenceMng::close_standard;
        break;
    case 2:
        close_ = &SequenceMng::close_no_test_dup;
        break;
    case 3:
        close_ = &SequenceMng::close_never;
        break;
    default:
        IError("Bad option in SequenceMng constructor");
    }
}

GBdd* SequenceMng::alloc_array()
{
    if (current_ != nullptr) {
        BddArray* a = current_;
        current_ = a->get_next();
        return a->get_array();
    }
    BddArray* a = new BddArray(last_, nullptr, size_);
    if (last_ != nullptr)
        last_->set_next(a);
    last_ = a;
    return a->get_array();
}

void SequenceMng::free_array()
{
    BddArray* out = current_ != nullptr ? current_->get_prev() : last_;
    if (out == nullptr)
        IError("SequenceMng::gen_intervalle : %s", "Erreur de gestion d'allocation de tableau");
    current_ = out;
}

void SequenceMng::operator()(int state, GBdd* actions, GBdd context)
{
    if (action_of_.empty())
        for (int k = 0; k < size_; ++k)
            action_of_[model_->SEQ_action_info(k)] = k;
    state_actions_ = actions;
    path_.clear();
    printer_->begin_state(state);
    gen_intervalle(0, model_->SEQ_nb_actions() - 1, actions, context);
    printer_->end_state(state);
}

void SequenceMng::write_leaf_effect(int i, const GBdd& d)
{
    ModelInfo* element = model_->SEQ_action_info(i);
    if (element->mode() == ASSERTION)
        return;
    Exp* v = static_cast<Exp*>(d.leaf_value());
    switch (element->mode()) {
    case INSIG:
    case PURE_INSIG:
        break;
    case OUTSIG:
        if (v != model_->bottom_exp()) {
            printer_->print_call(element, v);
            printer_->print_output(element);
        }
        break;
    case PURE_OUTSIG:
        if (!PURE_VALUE(v, model_))
            IError("SequenceMng::gen_interval: unexpected value for pure signal");
        if (v == model_->true_exp())
            printer_->print_output(element);
        break;
    case IMPL:
    case INIT_MEM:
        // A memory that keeps its value needs no assignment.
        if (!(v->kind() == LAST_n && v->operand(0) == element->model_ref()))
            printer_->print_call(element, v);
        break;
    case PROC_CALL:
        printer_->print_proc_call(element, v);
        break;
    case NEXT_STATE:
        printer_->print_goto(static_cast<int>(reinterpret_cast<std::intptr_t>(d.leaf_value())));
        break;
    default:
        IError("SequenceMng::gen_intervalle: can't generate code for mode '%s'",
               model_info_mode_name(element->mode()));
    }
}

void SequenceMng::gen_intervalle(int i, int j, GBdd* array, GBdd context)
{
    // The interval after a closed test continues in this loop rather than in
    // a further call, so the depth only grows with nested tests.
    for (;;) {
        while (i <= j && (model_->SEQ_action_info(i)->mode() == ASSERTION || array[i].is_leaf())) {
            write_leaf_effect(i, array[i]);
            ++i;
        }
        if (i > j)
            return;
        int c = array[i].index();
        for (;;) {
            GBdd context_true = context.pos_cofactor(c);
            GBdd context_false = context.neg_cofactor(c);
            bool fixed = context_true == GBdd::false_gbdd() || context_false == GBdd::false_gbdd();
            int decider = -1;
            // When the context fixes c, only the branch it selects is
            // written. When c's flow is absent on this path, its own action
            // assigned it nothing and no reader depends on its value: the
            // test goes and the false branch is written.
            if (fixed || !assigned(c, i, decider)) {
                bool take_true = context_false == GBdd::false_gbdd() && !(context_true == GBdd::false_gbdd());
                GBdd* sub = alloc_array();
                for (int k = i; k <= j; ++k)
                    sub[k] = take_true ? array[k].pos_cofactor(c) : array[k].neg_cofactor(c);
                path_.emplace_back(c, take_true);
                gen_intervalle(i, j, sub, take_true ? context_true : context_false);
                path_.pop_back();
                free_array();
                return;
            }
            if (decider < 0)
                break;
            // Assigned on some ways here only: first test what decides it.
            c = decider;
        }
        GBdd context_true = context.pos_cofactor(c);
        GBdd context_false = context.neg_cofactor(c);
        open_cond(c);
        GBdd* sub = alloc_array();
        int m = (this->*close_)(array, c, i, j);
        printer_->print_then();
        for (int k = i; k <= m; ++k)
            sub[k] = array[k].pos_cofactor(c);
        path_.emplace_back(c, true);
        gen_intervalle(i, m, sub, context_true);
        path_.back().second = false;
        printer_->print_else();
        for (int k = i; k <= m; ++k)
            sub[k] = array[k].neg_cofactor(c);
        gen_intervalle(i, m, sub, context_false);
        path_.pop_back();
        printer_->print_endif();
        free_array();
        i = m + 1;
    }
}

namespace {

// True when a value leaf of d is v; shared nodes are visited once.
bool has_leaf(const GBdd& d, void* v, std::unordered_set<long long>& seen)
{
    if (d.is_bool())
        return false;
    if (d.is_leaf())
        return d.leaf_value() == v;
    if (!seen.insert(d.abs_value()).second)
        return false;
    return has_leaf(d.high(), v, seen) || has_leaf(d.low(), v, seen);
}

}  // namespace

// Whether the condition of variable c, read by action i, has a value on the
// current path: its own action, earlier in the state, assigns nothing where
// its flow is bottom. When it is assigned on some ways only, decider is set
// to a condition on which that depends.
bool SequenceMng::assigned(int c, int i, int& decider)
{
    decider = -1;
    auto found = action_of_.find(model_->SEQ_bdd_index_info(c));
    if (found == action_of_.end() || found->second >= i)
        return true;
    GBdd d = state_actions_[found->second];
    for (auto& [v, high] : path_) {
        if (d.is_leaf())
            break;
        d = high ? d.pos_cofactor(v) : d.neg_cofactor(v);
    }
    void* bottom = model_->bottom_exp();
    if (d.is_leaf())
        return d.leaf_value() != bottom;
    std::unordered_set<long long> seen;
    if (has_leaf(d, bottom, seen))
        decider = d.index();
    return true;
}

void SequenceMng::open_cond(int c)
{
    ModelInfo* element = model_->SEQ_bdd_index_info(c);
    switch (element->mode()) {
    case INSIG:
    case OUTSIG:
    case IMPL:
    case INIT_MEM:
        printer_->print_if(element->model_ref());
        break;
    case PURE_INSIG:
        printer_->print_present(element);
        break;
    default:
        IError("SequenceMng::open_cond: can't generate test for mode '%s'", model_info_mode_name(element->mode()));
    }
}

int SequenceMng::close_no_code_dup(GBdd* array, int c, int i, int j)
{
    int m = i;
    while (m + 1 <= j && array[m + 1].depends_on(c))
        ++m;
    return m;
}

int SequenceMng::close_standard(GBdd* array, int c, int i, int j)
{
    int m = i;
    for (int k = i + 1; k <= j; ++k) {
        if (array[k].depends_on(c))
            m = k;
        else if (!array[k].is_leaf())
            break;
    }
    return m;
}

int SequenceMng::close_no_test_dup(GBdd* array, int c, int i, int j)
{
    for (int k = j; k > i; --k)
        if (array[k].depends_on(c))
            return k;
    return i;
}

int SequenceMng::close_never(GBdd*, int, int, int j)
{
    return j;
}
