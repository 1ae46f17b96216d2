// The element table: records, locations, naming by MODELREF_n leaves and the
// operations that add or mark elements.
#include "brannick/model.h"

#include <cstdio>

#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "tarvex/net_ctr.h"
#include "tarvex/norm_net.h"

namespace {

// Indexed directly by the mode's value, so the order must follow the numbering of the modes. The
// array has a fixed size, so a name left out would leave a null entry instead of stopping the
// build.
char const* const MODE_NAMES[NB_MODEL_INFO_MODES] = {
    "UNKNOWN", "STATEVAR", "LOCAL_CTRL", "INSIG",     "OUTSIG",    "PURE_INSIG",
    "PURE_OUTSIG", "IMPL", "INIT_MEM",   "PROC_CALL", "ASSERTION", "NEXT_STATE"};

}  // namespace

char const* model_info_mode_name(int mode) {
  if (mode < 0 || mode >= NB_MODEL_INFO_MODES) return "??";
  return MODE_NAMES[mode];
}

// ---------------------------------------------------------------- ModelInfo

ModelInfo::ModelInfo()
    : cond_index_(0),
      initial_value_(nullptr),
      statevar_index_(0),
      local_ctrl_index_(0),
      control_index_(0),
      number_(0),
      mode_(UNKNOWN),
      action_index_(-1),
      assert_index_(0),
      mem_index_(0),
      buffered_(0),
      loc_(nullptr),
      nb_res_(0),
      res_locs_(nullptr),
      sig_name_(0),
      sig_index_(0),
      model_ref_(nullptr),
      past_ref_(nullptr),
      exp_(nullptr),
      def_(nullptr),
      next_(nullptr) {}

// Delegating to the default constructor clears every field first. The control index then becomes
// -1 where the default leaves 0; print() tests for a value above 0, so both read as "no control
// number".
ModelInfo::ModelInfo(ModelInfoMode mode, Exp* e, int number, ModelInfo* next) : ModelInfo() {
  mode_ = mode;
  exp_ = e;
  number_ = number;
  next_ = next;
  control_index_ = -1;
}

// Condition numbers start at 1, so a nonzero cond_index_ means add_cond() has promoted the element
// to a control.
int ModelInfo::is_control() const {
  return (mode_ == STATEVAR || mode_ == LOCAL_CTRL || cond_index_ != 0) ? 1 : 0;
}

// Controls count as data too. A PURE_INSIG therefore qualifies only after add_cond() has numbered
// it, while a PROC_CALL or ASSERTION does not qualify by its mode.
int ModelInfo::is_data() const {
  if (is_control()) return 1;
  return (mode_ == INSIG || mode_ == OUTSIG || mode_ == IMPL || mode_ == INIT_MEM) ? 1 : 0;
}

static void print_labelled_exp(Net* net, char const* label, Exp* e) {
  std::printf("%s", label);
  std::fflush(stdout);
  net->print_exp(e);
  std::printf("\n");
}

// Indices run from 1, so 0 means "not set" and the field is skipped. The state variable and local
// control pieces end without a newline because the control number completes their line, as in "*
// STATEVAR : 1  (CONTROL : 1)".
void ModelInfo::print(Net* net) {
  std::printf("ModelInfo %d\n", number_);
  std::printf("* Mode : %s", model_info_mode_name(mode_));
  if (sig_name_ != 0)
    std::printf(" (%s)\n", net->symbol(sig_name_));
  else
    std::printf("\n");
  if (cond_index_ != 0) std::printf("* CONDITION : %d", cond_index_);
  if (statevar_index_ != 0) std::printf("* STATEVAR : %d ", statevar_index_);
  if (local_ctrl_index_ != 0) std::printf("* LOCALCTRL : %d ", local_ctrl_index_);
  if (control_index_ > 0) std::printf(" (CONTROL : %d)\n", control_index_);
  if (mem_index_ != 0) std::printf("* MEMORY : %d\n", mem_index_);
  if (initial_value_ != nullptr) print_labelled_exp(net, "* INITIAL VALUE : ", initial_value_);
  if (loc_ != nullptr) {
    int type_name = loc_->type != nullptr ? loc_->type->name() : 0;
    std::printf("* LOC : %d , %s\n", loc_->index, type_name != 0 ? net->symbol(type_name) : "");
  }
  if (model_ref_ != nullptr) print_labelled_exp(net, "* MODEL REF : ", model_ref_);
  if (past_ref_ != nullptr) print_labelled_exp(net, "* MODEL PAST REF : ", past_ref_);
  if (def_ != nullptr) print_labelled_exp(net, "* MODEL DEF : ", def_);
}

// -------------------------------------------------------------------- Model

Model::Model(NormNet* net)
    : net_(net),
      maker_(net->exp_maker()),
      infos_(nullptr),
      elts_tab_(nullptr),
      cond_tab_(nullptr),
      capacity_(0),
      nb_elts_(0),
      nb_statevars_(0),
      nb_local_ctrls_(0),
      nb_asserts_(0),
      nb_conds_(0),
      nb_ctrls_(0),
      nb_mems_(0),
      nb_sig_(0),
      sig_list_(nullptr),
      weight_key_(0),
      weight_busy_key_(0),
      weight_depth_(0),
      def_busy_key_(0),
      link_key_(0),
      local_key_(0),
      context_key_(0),
      ite_flag_(0),
      nb_defs_(0),
      ctrl_def_key_(0),
      data_def_key_(0),
      false_value_(net->false_exp()),
      nb_loc_(1),
      first_loc_(0, net->bool_type(), nullptr, nullptr),
      last_loc_(&first_loc_) {}

Model::~Model() {}

// Reads elts_tab_, whereas the add methods only chain elements onto infos_. The table must
// therefore hold all nb_elts_ entries before this is called.
void Model::print() {
  std::printf("***** MODEL *****************\n");
  for (int i = 0; i < nb_elts_; i++) {
    elts_tab_[i]->print(net_);
    std::printf("\n");
  }
}

// These five SEQ_ methods must be overridden by a derived model; reaching one here is an internal
// error. The OC printer calls SEQ_nb_actions() while it writes its header.
int Model::SEQ_nb_actions() { IError("Model::SEQ_nb_actions is only virtual"); }
int Model::SEQ_nb_conds() { IError("Model::SEQ_nb_conds is only virtual"); }
ModelInfo* Model::SEQ_action_info(int) { IError("Model::SEQ_action_info is only virtual"); }
GBdd Model::SEQ_action_def(int) { IError("Model::SEQ_action_def is only virtual"); }
ModelInfo* Model::SEQ_bdd_index_info(int) { IError("Model::SEQ_bdd_index_info is only virtual"); }

char const* Model::node_name() const { return net_->symbol(net_->name()); }
Exp* Model::true_exp() const { return net_->true_exp(); }
Exp* Model::false_exp() const { return net_->false_exp(); }
Exp* Model::bottom_exp() const { return net_->bottom_exp(); }

// Called once for each signal, right after nb_sig_ is advanced, so an element's position in this
// list equals its sig_index_. The OC printer checks that equality and stops when it fails.
void Model::add_signal_list(int n) { sig_numbers_.push_back(n); }

// Builds the linked list on demand from sig_numbers_. Comparing lengths is enough to detect a
// stale list because numbers are only ever appended; a list fetched earlier does not show signals
// added later.
IntList* Model::get_signals_list() const {
  if (IntList::length(sig_list_) != static_cast<int>(sig_numbers_.size()))
    sig_list_ = new IntList(sig_numbers_.data(), static_cast<int>(sig_numbers_.size()));
  return sig_list_;
}

// The leaf carries its element number in the special field, put there by link_info(). State
// variables and local controls are created without a location, so a reference to one ends in the
// second error.
int Model::ref_exp_to_loc_index(Exp* e) {
  if (e->kind() != MODELREF_n)
    IError("Model::ref_exp_to_loc_index: %s", "called with not a model-ref expression\n");
  ModelInfo* m = get_elt_info(e->special_info());
  if (m->loc_ == nullptr) IError("Model::ref_exp_to_loc_index: calculus without location\n");
  return m->loc_->index;
}

// Projections count from 1: k = 2 reads res_locs_[1]. Only elements made by add_proc_call() have
// res_locs_, so other references are refused.
int Model::proj_ref_exp_to_loc_index(Exp* e, int k) {
  if (e->kind() != MODELREF_n)
    IError("Model::proj_ref_exp_to_loc_index: %s", "called with not a model-ref expression\n");
  ModelInfo* m = get_elt_info(e->special_info());
  if (m->res_locs_ == nullptr || k > m->nb_res_)
    IError("Model::proj_ref_exp_to_loc_index: %s", "bad projection operation\n");
  return m->res_locs_[k - 1]->index;
}

// ------------------------------------------------ numbering, names, locations

int Model::incr_nb_elts() {
  // A capacity of 0 means that no limit is set. The count is raised before it is returned, so the
  // first element is number 1 and 0 never names one.
  if (capacity_ != 0 && nb_elts_ >= capacity_) IError("Model:incr_nb_elts : elts_tab is full");
  return ++nb_elts_;
}

// A null result means that the expression has no element yet, which is how the add methods detect
// one that was already treated.
ModelInfo* Model::exp_elt(Exp* e) const {
  return static_cast<ModelInfo*>(e->get_ptr_info(link_key_));
}

// Ties an expression to its element, at most once, and creates the leaf that stands for it in
// other expressions. Element 12 gets a leaf named MODELREF_12 with the type of e and 12 as its
// special value.
void Model::link_info(Exp* e, ModelInfo* m) {
  if (e->get_ptr_info(link_key_) != nullptr)
    IError("file 'model' :\n%s", "Model::link_info expression already linked\n");
  char name[256];
  std::snprintf(name, sizeof name, "MODELREF_%d", m->number_);
  int symbol = net_->def_symbol(name);
  Exp* ref = new Exp(MODELREF_n, symbol, net_->type(e));
  ref->set_special(m->number_);
  m->model_ref_ = ref;
  e->put_info(link_key_, m);
}

// Appends at the tail and numbers in the same order. Counting starts at 1 because first_loc_
// already holds index 0, so a location's index is also its position in the list, which the OC
// printer relies on.
ModelLoc* Model::new_loc(EcType* type, SourceDef* source, Exp* init) {
  ModelLoc* loc = new ModelLoc(nb_loc_++, type, source, init);
  last_loc_->next = loc;
  last_loc_ = loc;
  return loc;
}

ModelLoc* Model::add_loc(EcType* type, SourceDef* source) { return new_loc(type, source, nullptr); }

ModelLoc* Model::add_loc(int type_name, SourceDef* source) {
  return new_loc(net_->define_type(type_name), source, nullptr);
}

// Gives a procedure one location per result: a tuple of three types yields three consecutive
// locations and a count of 3, any other type yields one. The caller receives the new array.
ModelLoc** Model::add_proc_results(EcType* type, int* count) {
  if (type->is_tuple()) {
    IntList* names = type->names();
    int n = IntList::length(names);
    ModelLoc** res = new ModelLoc*[n > 0 ? n : 1];
    int i = 0;
    // No source is passed, so these locations have no name to show in the variables section.
    for (IntList* l = names; l != nullptr; l = l->tail()) res[i++] = add_loc(l->head(), nullptr);
    *count = n;
    return res;
  }
  ModelLoc** res = new ModelLoc*[1];
  res[0] = add_loc(type->name(), nullptr);
  *count = 1;
  return res;
}

// --------------------------------------------------------- adding elements

static ModelInfo* new_info(ModelInfo*& head, ModelInfoMode mode, Exp* e, int number) {
  // Prepends, so the infos_ chain runs from the newest element to the oldest.
  ModelInfo* m = new ModelInfo(mode, e, number, head);
  head = m;
  return m;
}

ModelInfo* Model::add_input(Exp* e, int ident) {
  ModelInfo* m = new_info(infos_, INSIG, e, incr_nb_elts());
  m->sig_name_ = ident;
  m->sig_index_ = nb_sig_++;
  link_info(e, m);
  add_signal_list(m->number_);
  m->loc_ = add_loc(net_->type(e), &m->source_);
  return m;
}

// The location is boolean whatever the type of e, since a pure signal carries no value; the OC
// header gives its index after "pure: bool:".
ModelInfo* Model::add_pure_input(Exp* e, int ident) {
  ModelInfo* m = new_info(infos_, PURE_INSIG, e, incr_nb_elts());
  m->sig_name_ = ident;
  m->sig_index_ = nb_sig_++;
  link_info(e, m);
  add_signal_list(m->number_);
  m->loc_ = add_loc(net_->bool_type(), &m->source_);
  return m;
}

// A state variable gets no location. It takes one number among state variables and one in the
// control numbering shared with local controls and conditions: after two state variables, the
// first local control has local index 1 but control index 3.
ModelInfo* Model::add_statevar(Exp* e) {
  if (exp_elt(e) != nullptr) IError("file model\nModel::add_statevar unexpected case\n");
  ModelInfo* m = new_info(infos_, STATEVAR, e, incr_nb_elts());
  m->statevar_index_ = ++nb_statevars_;
  m->control_index_ = ++nb_ctrls_;
  link_info(e, m);
  return m;
}

// An expression that already has an element gets that element back unchanged, whatever its mode,
// so no index is used up twice.
ModelInfo* Model::add_local_control(Exp* e) {
  ModelInfo* old = exp_elt(e);
  if (old != nullptr) return old;
  ModelInfo* m = new_info(infos_, LOCAL_CTRL, e, incr_nb_elts());
  m->local_ctrl_index_ = ++nb_local_ctrls_;
  m->control_index_ = ++nb_ctrls_;
  link_info(e, m);
  return m;
}

ModelInfo* Model::add_impl(Exp* e, char const* name) {
  ModelInfo* old = exp_elt(e);
  if (old != nullptr) {
    if (old->mode_ == STATEVAR) IError("file model\nModel::add_impl unexpected case\n");
    // The first name given wins: a source whose kind is no longer 0 is left alone.
    if (name != nullptr && old->source_.kind == 0) old->source_.init(name);
    return old;
  }
  ModelInfo* m = new_info(infos_, IMPL, e, incr_nb_elts());
  link_info(e, m);
  m->loc_ = add_loc(net_->type(e), &m->source_);
  // The name can be set after the location is created because the location was given the address
  // of source_, not its contents.
  if (name != nullptr) m->source_.init(name);
  return m;
}

ModelInfo* Model::add_init_mem(Exp* e) {
  if (exp_elt(e) != nullptr) IError("Model::add_init_mem : already treated INIT expression");
  ModelInfo* m = new_info(infos_, INIT_MEM, e, incr_nb_elts());
  link_info(e, m);
  m->mem_index_ = ++nb_mems_;
  m->buffered_ = 1;
  // Must come after link_info(), which creates model_ref_; before that the past reference would be
  // null.
  m->past_ref_ = m->model_ref_;
  // The only location here created with an initial value: the flag starts out true.
  m->loc_ = new_loc(net_->bool_type(), &m->source_, net_->true_exp());
  return m;
}

// The element keeps a null loc_; its results are reached through res_locs_ and
// proj_ref_exp_to_loc_index().
ModelInfo* Model::add_proc_call(Exp* e) {
  if (exp_elt(e) != nullptr) IError("file model\nModel::add_proc_call unexpected case\n");
  ModelInfo* m = new_info(infos_, PROC_CALL, e, incr_nb_elts());
  link_info(e, m);
  int count = 0;
  m->res_locs_ = add_proc_results(net_->type(e), &count);
  m->nb_res_ = count;
  return m;
}

void Model::add_mem(Exp* e) {
  ModelInfo* m = exp_elt(e);
  if (m == nullptr || m->mode_ == STATEVAR || m->mode_ == PURE_INSIG || m->mode_ == PURE_OUTSIG)
    IError("file model\nModel::add_mem unexpected case\n");
  // Local controls, INIT_MEM elements and procedure calls pass the check above but are left as
  // they are; an INIT_MEM already received its memory index when it was created.
  if (m->mode_ == INSIG || m->mode_ == OUTSIG || m->mode_ == IMPL) {
    m->mem_index_ = ++nb_mems_;
    m->past_ref_ = m->model_ref_;
  }
}

void Model::add_cond(Exp* e) {
  ModelInfo* m = exp_elt(e);
  if (m == nullptr || m->mode_ == STATEVAR || m->mode_ == PURE_OUTSIG)
    IError("file model\nModel::add_cond unexpected case\n");
  switch (m->mode_) {
    case INSIG:
    case OUTSIG:
    case PURE_INSIG:
    case IMPL:
    case INIT_MEM:
      // Repeated calls for the same expression keep the first numbers, so each element counts once
      // in nb_conds_ and nb_ctrls_. A local control falls to the default case because it already
      // has a control index.
      if (m->cond_index_ == 0) {
        m->cond_index_ = ++nb_conds_;
        m->control_index_ = ++nb_ctrls_;
      }
      break;
    default:
      break;
  }
}

// Handles three situations: an expression with a state variable, local control or signal gets a
// separate copying element, an IMPL is turned into the output itself, and an expression with no
// element gets a linked new one.
ModelInfo* Model::add_output(Exp* e, int ident) {
  ModelInfo* old = exp_elt(e);
  ModelInfo* m = nullptr;
  if (old != nullptr &&
      (old->mode_ == STATEVAR || old->mode_ == LOCAL_CTRL || old->mode_ == INSIG || old->mode_ == OUTSIG)) {
    // The expression keeps its element; the output becomes a copy of it.
    m = new_info(infos_, OUTSIG, e, incr_nb_elts());
    // The copy is not linked, since link_info() accepts one element per expression. Its definition
    // is the leaf of the existing element, so exp_elt(e) still returns the original.
    m->def_ = old->model_ref_;
    m->loc_ = add_loc(net_->type(e), &m->source_);
  } else if (old != nullptr && old->mode_ == IMPL) {
    m = old;
    // Changing the mode in place keeps the element's number, leaf and location, so references
    // already made to it stay valid.
    m->mode_ = OUTSIG;
  } else if (old != nullptr) {
    IError("file model\nModel::add_output unexpected case '%s'\n", model_info_mode_name(old->mode_));
  } else {
    m = new_info(infos_, OUTSIG, e, incr_nb_elts());
    link_info(e, m);
    m->loc_ = add_loc(net_->type(e), &m->source_);
  }
  m->sig_name_ = ident;
  m->sig_index_ = nb_sig_++;
  add_signal_list(m->number_);
  return m;
}

// Has neither link nor location: there is no value to store, and e may already belong to another
// element.
ModelInfo* Model::add_pure_output(Exp* e, int ident) {
  ModelInfo* m = new_info(infos_, PURE_OUTSIG, e, incr_nb_elts());
  m->sig_name_ = ident;
  m->sig_index_ = nb_sig_++;
  add_signal_list(m->number_);
  return m;
}

// Left unlinked, so an expression can be asserted whether or not it already has an element.
ModelInfo* Model::add_assert(Exp* e) {
  ModelInfo* m = new_info(infos_, ASSERTION, e, incr_nb_elts());
  m->assert_index_ = ++nb_asserts_;
  return m;
}
