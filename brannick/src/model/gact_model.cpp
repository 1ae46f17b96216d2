// The guarded-action model and its translator. The state-variable model
// runs the same construction (flavour STATE_VARIABLES), with local controls
// as diagram variables.
#include "brannick/gact_model.h"

#include <cstdio>
#include <functional>
#include <queue>
#include <set>

#include "brannick/g_model.h"
#include "brannick/net_semantic.h"
#include "dep_set_table.h"
#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "kettar/stack_room.h"
#include "tarvex/net_ctr.h"
#include "tarvex/norm_net.h"

// ------------------------------------------------------------ translator

GActConstructor::GActConstructor(GActModel* model, NetCtr* maker, NetSemantic* folder)
    : BddConstructor(maker), model_(model), folder_(folder) {}

GActConstructor::~GActConstructor() {}

int GActConstructor::is_control(Exp* e) {
  ModelInfo* m = model_->exp_info(e);
  return (m != nullptr && m->is_control()) ? 1 : 0;
}

// Accepts what leaf_value can turn into a diagram without descending: an expression with a stored
// diagram, a data reference, the past of a data element, or a projection of a procedure call. A
// control reference without a stored diagram is not among them; it is known through is_control.
int GActConstructor::has_value(Exp* e) {
  if (e->get_ptr_info(model_->diagram_key()) != nullptr) return 1;
  ModelInfo* m = model_->exp_info(e);
  if (m != nullptr && m->is_data()) return 1;
  if (e->kind() == LAST_n) {
    ModelInfo* x = model_->exp_info(e->operand(0));
    return (x != nullptr && x->is_data()) ? 1 : 0;
  }
  if (e->kind() == PROJ_n) {
    ModelInfo* x = model_->exp_info(e->operand(0));
    return (x != nullptr && x->is_proc_call()) ? 1 : 0;
  }
  return 0;
}

// A control becomes a decision variable, numbered by get_arg_index so that the translator and the
// tables filled in construct agree on the order.
GBdd GActConstructor::control_bdd(Exp* e) { return GBdd::var(model_->get_arg_index(model_->exp_info(e))); }

GBdd GActConstructor::value_bdd(Exp* e) { return model_->leaf_value(e); }

// With a folder, the expression passes through it before it becomes a leaf.
GBdd GActConstructor::leaf_bdd(Exp* e) {
  if (folder_ != nullptr) return GBdd::leaf(folder_->apply(e));
  return GBdd::leaf(e);
}

// The slot on the expression holds a pointer, so the diagram is copied to the heap; leaf_value
// reads it back as a GBdd.
void GActConstructor::store_result(Exp* e, GBdd const& d) { e->put_info(model_->diagram_key(), new GBdd(d)); }

GConstructor::GConstructor(GModel* model, NetCtr* maker, NetSemantic* folder)
    : GActConstructor(model, maker, folder) {}

GConstructor::~GConstructor() {}

// ----------------------------------------------------------- construction

GActModel::GActModel(NormNet* net, ControlMode mode, int pure, int order, int page_size, int expand)
    : GActModel(net, mode, pure, order, page_size, expand, GUARDED_ACTIONS) {
  // The work runs here, after the delegated constructor has set the fields. GModel makes its own
  // call to construct, so going through the other constructor keeps the model from being built
  // twice.
  construct(mode, pure, page_size);
}

GActModel::GActModel(NormNet* net, ControlMode, int, int order, int, int expand, Flavour f)
    : Model(net),
      flavour_(f),
      cls_(f == GUARDED_ACTIONS ? "GActModel" : "GModel"),
      dep_width_(0),
      translator_(nullptr),
      folder_(nullptr),
      order_(order),
      nb_vars_(0),
      var_to_elt_(nullptr),
      last_sv_var_(0),
      sv_to_var_(nullptr),
      cond_to_var_(nullptr),
      local_to_var_(nullptr),
      nb_built_(0),
      bdd_key_(0),
      dep_table_(nullptr),
      deps_(nullptr),
      predeps_(nullptr),
      dep_key_(0),
      predep_key_(0),
      statevar_set_(nullptr),
      order_list_(nullptr),
      sv_defs_(nullptr),
      local_defs_(nullptr),
      assert_defs_(nullptr),
      initial_state_(nullptr),
      initial_prop_(),
      expand_(expand),
      nb_actions_(0),
      actions_(nullptr) {}

GActModel::~GActModel() {}

// Order matters: check fills the elements and their definitions, compute_deps needs those, and
// find_tamps needs the dependency sets. Diagrams come last because find_tamps may redirect past
// references, which leaf_value reads while a diagram is built.
void GActModel::construct(ControlMode mode, int pure, int page_size) {
  Verbose("searching data and control ... ");
  check(mode, pure);
  // Leaves room past the elements, one place per memory, for the buffers that make_tamp appends.
  dep_width_ = nb_elts_ + nb_mems_;
  compute_deps();
  find_tamps();
  nb_vars_ = nb_statevars_ + nb_conds_;
  // Local controls are decision variables in this flavour alone, so they add to the variable count
  // here.
  if (flavour_ == STATE_VARIABLES) nb_vars_ += nb_local_ctrls_;
  folder_ = new NetSemantic(maker_, 0);
  Verbose("done\n");

  nb_built_ = 0;
  Verbose("building bdds ... %d (on %d)   ", 0, nb_elts_);
  GBdd::init_module(page_size, true_exp(), false_exp());
  if (flavour_ == STATE_VARIABLES)
    translator_ = new GConstructor(static_cast<GModel*>(this), maker_, folder_);
  else
    translator_ = new GActConstructor(this, maker_, folder_);

  if (nb_statevars_ != 0) {
    sv_defs_ = new GBdd[nb_statevars_];
    initial_state_ = new VarSet(nb_statevars_);
    sv_to_var_ = new int[nb_statevars_]();
  }
  // The initial property is a conjunction, so it starts at true; build_elt_bdd adds one literal
  // per state variable.
  initial_prop_ = GBdd::true_gbdd();
  if (nb_conds_ != 0) cond_to_var_ = new int[nb_conds_]();
  if (nb_asserts_ != 0) assert_defs_ = new GBdd[nb_asserts_];
  if (flavour_ == STATE_VARIABLES && nb_local_ctrls_ != 0) {
    local_defs_ = new GBdd[nb_local_ctrls_];
    local_to_var_ = new int[nb_local_ctrls_]();
  }
  var_to_elt_ = new int[nb_vars_ > 0 ? nb_vars_ : 1]();
  bdd_key_ = take_a_key();

  // Records each control in both directions, variable to element and role to variable, then builds
  // the element's diagram. The role tables are indexed from 0 while the indexes on ModelInfo start
  // at 1, with 0 meaning no such role.
  for (int i = 0; i < nb_elts_; i++) {
    ModelInfo* m = elts_tab_[i];
    if (m->is_control()) {
      int v = get_arg_index(m);
      var_to_elt_[v] = i;
      // The condition role is tested first, as in get_arg_index; the two must agree for an element
      // that has both indexes.
      if (m->cond_index_ != 0)
        cond_to_var_[m->cond_index_ - 1] = v;
      else if (m->statevar_index_ != 0)
        sv_to_var_[m->statevar_index_ - 1] = v;
      else if (local_to_var_ != nullptr)
        local_to_var_[m->local_ctrl_index_ - 1] = v;
    }
    build_elt_bdd(m);
  }
  last_sv_var_ = sv_to_var_[nb_statevars_ - 1];

  int length = IntList::length(order_list_);
  // One more than the ordered elements, for the next-state action that closes the step. Local
  // controls are variables in the other flavour, not actions, so they are taken off and skipped
  // below.
  nb_actions_ = length + 1;
  if (flavour_ == STATE_VARIABLES) nb_actions_ -= nb_local_ctrls_;
  actions_ = new ModelInfo*[nb_actions_];
  ModelInfo* next_state = new ModelInfo();
  next_state->mode_ = NEXT_STATE;
  next_state->action_index_ = nb_actions_;
  actions_[nb_actions_ - 1] = next_state;
  int index = nb_actions_ - 1;
  // order_list_ has the last ordered element at its head, so the table is filled from the back. If
  // elements 4, 7, 2 were ordered, the list is 2, 7, 4 and there are 4 actions: next state gets
  // index 4, then 2 gets 3, 7 gets 2 and 4 gets 1.
  for (IntList* l = order_list_; l != nullptr; l = l->tail()) {
    ModelInfo* m = elts_tab_[l->head() - 1];
    if (flavour_ == STATE_VARIABLES && m->mode_ == LOCAL_CTRL) continue;
    m->action_index_ = index;
    actions_[index - 1] = m;
    index--;
  }
  Verbose("done\n");
}

// -------------------------------------------------------------- accessors

int GActModel::SEQ_nb_actions() { return nb_actions_; }
int GActModel::SEQ_nb_conds() { return nb_conds_; }
ModelInfo* GActModel::SEQ_action_info(int i) { return actions_[i]; }
GBdd GActModel::SEQ_action_def(int i) { return actions_[i]->bdd_; }
ModelInfo* GActModel::SEQ_bdd_index_info(int v) { return elts_tab_[var_to_elt_[v]]; }

int GActModel::bdd_arg_to_svar_index(int v) const { return elts_tab_[var_to_elt_[v]]->state_var_index(); }
int GActModel::bdd_arg_to_cond_index(int v) const { return elts_tab_[var_to_elt_[v]]->condition_index(); }

// The special info of a model reference is the element number, which starts at 1. Other
// expressions yield null, which callers take to mean that the expression is not an element.
ModelInfo* GActModel::exp_info(Exp* e) const {
  if (e->kind() != MODELREF_n) return nullptr;
  return elts_tab_[e->special_info() - 1];
}

// Maps a control to its variable number, from 0. Order 0 keeps the control index, order 1 puts
// state variables before conditions, and order 2 does the reverse. With 3 state variables,
// condition 2 gets 3 + 2 - 1 = 4 in order 1, and 2 - 1 = 1 in order 2.
int GActModel::get_arg_index(ModelInfo* m) const {
  if (m->control_index_ != 0) {
    // Local controls have neither a condition nor a state variable index to sort by, so this
    // flavour ignores order_.
    if (flavour_ == STATE_VARIABLES) return m->control_index_ - 1;
    switch (order_) {
      case 0:
        return m->control_index_ - 1;
      case 1:
        if (m->cond_index_ != 0) return nb_statevars_ + m->cond_index_ - 1;
        if (m->statevar_index_ != 0) return m->statevar_index_ - 1;
        break;
      case 2:
        if (m->cond_index_ != 0) return m->cond_index_ - 1;
        if (m->statevar_index_ != 0) return nb_conds_ + m->statevar_index_ - 1;
        break;
      default:
        break;
    }
  }
  IError("gact_model:\n%s::get_arg_index unexpected case\n", cls_);
}

// ----------------------------------------------------------- dependencies

GActModel::DepSet GActModel::empty_dep() { return dep_table_->empty_set(); }
GActModel::DepSet GActModel::single_dep(int n) { return dep_table_->single(n); }
GActModel::DepSet GActModel::union_dep(DepSet a, DepSet b) { return dep_table_->unite(a, b); }
GActModel::DepSet GActModel::add_dep(DepSet a, int n) { return dep_table_->add(a, n); }

// Fills deps_ with the elements each definition reads now, and predeps_ with the reverse of past
// reads: the elements that read the past of this one. If element 3 reads the previous value of 1,
// then predeps_[0] is {3}, and 1 must wait for 3 before overwriting that value.
void GActModel::compute_deps() {
  dep_table_ = new DepSetTable(dep_width_, nb_defs_);
  statevar_set_ = new VarSet(dep_width_);
  dep_key_ = take_a_key();
  predep_key_ = take_a_key();
  deps_ = new DepSet[dep_width_]();
  predeps_ = new DepSet[dep_width_]();
  past_readers_.assign(dep_width_, std::vector<int>());
  for (int i = 0; i < nb_elts_; i++) set_predeps(i, set_deps(i));
  // The readers were gathered in increasing order, each once per element.
  for (int k = 0; k < dep_width_; k++)
    if (!past_readers_[k].empty())
      predeps_[k] = dep_table_->sorted(past_readers_[k].data(), static_cast<int>(past_readers_[k].size()));
  past_readers_.clear();
  past_readers_.shrink_to_fit();
}

// Sets the current inputs of element i + 1 and returns the elements whose past it reads, or null
// when there is nothing to file.
GActModel::DepSet GActModel::set_deps(int i) {
  ModelInfo* m = elts_tab_[i];
  switch (m->mode_) {
    case STATEVAR:
      // State variables stay out of the ordering: they are updated together by the closing
      // next-state action, so they wait for nothing and nothing waits for them.
      statevar_set_->add(i + 1);
      deps_[i] = empty_dep();
      return nullptr;
    case INSIG:
    case PURE_INSIG:
      deps_[i] = empty_dep();
      return nullptr;
    case LOCAL_CTRL:
      if (flavour_ != STATE_VARIABLES) break;
      [[fallthrough]];
    case OUTSIG:
    case PURE_OUTSIG:
    case IMPL:
    case INIT_MEM:
    case PROC_CALL:
    case ASSERTION:
      // exp_dep must run first: it stores the past set that exp_predep then fetches.
      deps_[i] = exp_dep(m->def_);
      return exp_predep(m->def_);
    default:
      break;
  }
  IError("file gact_model\n%s::set_deps : unexpected case\n", cls_);
}

// Turns the past reads of one element around, filing it under each element it reads. Calls come
// with increasing i, which gives the sorted lists that DepSetTable::sorted requires.
void GActModel::set_predeps(int i, DepSet p) {
  if (p == nullptr) return;
  for (int const* k = DepSetTable::begin(p); k != DepSetTable::end(p); ++k) past_readers_[*k - 1].push_back(i + 1);
}

GActModel::DepSet GActModel::exp_dep(Exp* e) {
  check_stack_room();
  void* done = e->get_ptr_info(dep_key_);
  // Null can mean "not computed" because an empty set is a stored row too, with an address of its
  // own.
  if (done != nullptr) return static_cast<DepSet>(done);
  DepSet now;
  DepSet past;
  ModelInfo* m = exp_info(e);
  if (m != nullptr) {
    if (m->mode_ == STATEVAR) {
      now = empty_dep();
      past = now;
    } else if (m->mode_ == INIT_MEM && flavour_ == GUARDED_ACTIONS) {
      // A guarded action reads this memory before it is updated, so even a plain reference counts
      // as a read of the past.
      now = empty_dep();
      past = single_dep(m->number_);
    } else {
      now = single_dep(m->number_);
      past = empty_dep();
    }
  } else if (e->kind() == LAST_n) {
    Exp* x = e->operand(0);
    if (x->kind() != MODELREF_n) IError("gact_model:\n%s::exp_dep : %s", cls_, "unexpected LAST_n operator\n");
    now = empty_dep();
    past = single_dep(x->special_info());
  } else {
    now = empty_dep();
    past = now;
    for (int i = 0; i < e->arity(); i++) {
      Exp* o = e->operand(i);
      now = union_dep(now, exp_dep(o));
      past = union_dep(past, exp_predep(o));
    }
  }
  e->put_info(dep_key_, const_cast<int*>(now));
  e->put_info(predep_key_, const_cast<int*>(past));
  return now;
}

GActModel::DepSet GActModel::exp_predep(Exp* e) {
  void* p = e->get_ptr_info(predep_key_);
  if (p == nullptr) IError("gact_model : exp_predep called before exp_dep");
  return static_cast<DepSet>(p);
}

// ------------------------------------------------------ ordering, buffers

// Each pass chooses the lowest-numbered unordered element whose current
// inputs and past readers are all ordered (itself aside); with none, the
// lowest unbuffered element whose past is read gets a buffer. The passes
// are kept as counts of the unordered elements each element waits for,
// lowered as elements get ordered, with the ready ones in a heap.
void GActModel::find_tamps() {
  // The bound is read once, so buffers appended by make_tamp during the loop are not visited.
  int first_count = nb_elts_;
  for (int i = 0; i < first_count; i++) {
    ModelInfo* m = elts_tab_[i];
    // An input with a memory gets its buffer at once, without waiting for the ordering to get
    // stuck.
    if (m->mode_ == INSIG && m->mem_index_ != 0) make_tamp(i + 1);
  }
  // Indexed by element number from 1, and sized by dep_width_ so that buffers created later have a
  // place.
  std::vector<char> unordered(dep_width_ + 1, 0);
  std::vector<int> waits(dep_width_ + 1, 0);
  std::vector<std::vector<int>> waiting(dep_width_ + 1);
  std::priority_queue<int, std::vector<int>, std::greater<int>> ready;
  std::set<int> candidates;
  auto waits_for = [&](int e, int x) {
    return DepSetTable::member(deps_[e - 1], x) || (predeps_[e - 1] != nullptr && DepSetTable::member(predeps_[e - 1], x));
  };
  // Counts what e waits for and, when record is set, files e under each.
  auto count = [&](int e, bool record) {
    int n = 0;
    for (int past = 0; past < 2; past++) {
      DepSet s = past ? predeps_[e - 1] : deps_[e - 1];
      if (s == nullptr) continue;
      for (int const* x = DepSetTable::begin(s); x != DepSetTable::end(s); ++x) {
        // An element that reads its own past does not wait for itself, and state variables are
        // never marked unordered, so they do not count.
        if (*x == e || !unordered[*x]) continue;
        if (past && DepSetTable::member(deps_[e - 1], *x)) continue;  // counted once
        n++;
        if (record) waiting[*x].push_back(e);
      }
    }
    waits[e] = n;
    if (n == 0) ready.push(e);
  };
  for (int e = 1; e <= nb_elts_; e++) unordered[e] = !statevar_set_->member(e);
  for (int e = 1; e <= nb_elts_; e++) {
    if (!unordered[e]) continue;
    count(e, true);
    if (elts_tab_[e - 1]->buffered_ == 0 && predeps_[e - 1] != nullptr) candidates.insert(e);
  }
  for (;;) {
    if (!ready.empty()) {
      int e = ready.top();
      ready.pop();
      // Guards against a heap entry that no longer describes a ready element.
      if (!unordered[e] || waits[e] != 0) continue;
      unordered[e] = 0;
      candidates.erase(e);
      order_list_ = new IntList(e, order_list_);
      // waits_for is asked again because buffering empties the predeps of an element: names filed
      // for its past readers are then out of date and must not lower the new count.
      for (int f : waiting[e])
        if (unordered[f] && waits_for(f, e) && --waits[f] == 0) ready.push(f);
      continue;
    }
    // With nothing ready and nothing left to buffer, elements still unordered wait on each other's
    // current values, which a buffer cannot break.
    if (candidates.empty()) {
      for (int e = 1; e <= nb_elts_; e++)
        if (unordered[e]) IError("%s::find_tamps BIG PROBLEM\n", cls_);
      return;
    }
    // Suppose 1 and 2 each read the other's past, so each waits for the other. Element 1 gets
    // buffer 3; 1 is then ready, 2 follows it, and 3 comes last as it waits for both. Element 2
    // reads the old value of 1 from the buffer, which is overwritten after that.
    int t = *candidates.begin();
    candidates.erase(candidates.begin());
    int b = make_tamp(t);
    // t now waits only for its current inputs; the buffer waits for t and
    // for the readers of t's past.
    count(t, false);
    unordered[b] = 1;
    count(b, true);
  }
}

// Moves the memory of element n to a new element that copies n's value. The buffer takes over the
// memory index and the past readers, so n can be computed before they have run. Elements without a
// location, INIT_MEM elements and buffers are refused.
int GActModel::make_tamp(int n) {
  ModelInfo* m = elts_tab_[n - 1];
  if (m->mode_ == INIT_MEM || m->loc_ == nullptr) IError("%s::make_tamp : unexpected case", cls_);
  if (m->buffered_ != 0) IError("%s::make_tamp : already treated", cls_);
  ModelInfo* b = new ModelInfo(IMPL, m->exp_, incr_nb_elts(), infos_);
  infos_ = b;
  elts_tab_[b->number_ - 1] = b;
  b->loc_ = add_loc(m->loc_->type, nullptr);
  b->mem_index_ = m->mem_index_;
  b->buffered_ = 1;
  m->mem_index_ = 0;
  b->def_ = m->model_ref_;
  deps_[b->number_ - 1] = single_dep(n);
  predeps_[b->number_ - 1] = predeps_[n - 1];
  predeps_[n - 1] = nullptr;
  char name[256];
  std::snprintf(name, sizeof name, "MODELREF_%d", b->number_);
  // The new reference must carry the buffer's number, since exp_info and exp_dep find the element
  // through it.
  int symbol = net_->def_symbol(name);
  Exp* ref = new Exp(MODELREF_n, symbol, net_->type(m->model_ref_));
  ref->set_special(b->number_);
  b->model_ref_ = ref;
  b->past_ref_ = ref;
  // Definitions already built still name n under LAST_n; leaf_value follows this field, which
  // sends those reads to the buffer.
  m->past_ref_ = ref;
  return b->number_;
}

// --------------------------------------------------------------- diagrams

GBdd GActModel::call_builder(ModelInfo* m) {
  nb_built_++;
  Verbose("\rbuilding bdds ... %d (on %d)   ", nb_built_, nb_elts_);
  return (*translator_)(m->def_);
}

// Builds and stores the diagram of one element, and files it in the table of its role when it has
// one. The table indexes start at 1, hence the - 1 on each access.
GBdd GActModel::build_elt_bdd(ModelInfo* m) {
  GBdd d;
  switch (m->mode_) {
    case STATEVAR: {
      d = call_builder(m);
      int s = m->statevar_index_;
      sv_defs_[s - 1] = d;
      int v = get_arg_index(m);
      // The initial state is kept in two forms that must agree: a set of state variable indexes,
      // and a conjunction over diagram variables. With the first variable true and the second
      // false, the set is {1} and the property is the first and not the second.
      if (m->initial_value_ == net_->true_exp()) {
        initial_state_->add(s);
        initial_prop_ = initial_prop_.bdd_and(GBdd::var(v));
      } else {
        initial_prop_ = initial_prop_.bdd_and(GBdd::nvar(v));
      }
      break;
    }
    case INSIG:
    case PURE_INSIG:
      // The definition of an input is its own reference, so it becomes a leaf without a walk.
      d = translator_->leaf(m->def_);
      break;
    case LOCAL_CTRL:
      if (flavour_ != STATE_VARIABLES) IError("file gact_model\n%s::%s unexpected case\n", cls_, cls_);
      d = call_builder(m);
      local_defs_[m->local_ctrl_index_ - 1] = d;
      break;
    case OUTSIG:
    case PURE_OUTSIG:
    case IMPL:
    case INIT_MEM:
    case PROC_CALL:
      d = call_builder(m);
      break;
    case ASSERTION:
      d = call_builder(m);
      assert_defs_[m->assert_index_ - 1] = d;
      break;
    default:
      IError("file gact_model\n%s::%s unexpected case\n", cls_, cls_);
  }
  m->bdd_ = d;
  return d;
}

// Returns the stored diagram if there is one, otherwise a single leaf for a reference, a past
// value or a projection. Other expressions must have been translated already.
GBdd GActModel::leaf_value(Exp* e) {
  GBdd* done = static_cast<GBdd*>(e->get_ptr_info(bdd_key_));
  if (done != nullptr) return *done;
  if (e->kind() == MODELREF_n) return GBdd::leaf(e);
  if (e->kind() == LAST_n || e->kind() == PROJ_n) {
    Exp* x = e->operand(0);
    if (x->kind() != MODELREF_n) IError("%s::leaf_value : unexpected exp '%s'\n", cls_, nodekey(x->kind()));
    ModelInfo* m = exp_info(x);
    if (e->kind() == LAST_n) {
      if (m->past_ref_ == nullptr) IError("%s::leaf_value : unexpected case", cls_);
      // The past reference is taken from the element, not from e: after make_tamp it names the
      // buffer, while e still names the buffered element.
      return GBdd::leaf((*maker_)(LAST_n, m->past_ref_));
    }
    return GBdd::leaf((*maker_)(PROJ_n, m->model_ref_, e->projection_order()));
  }
  IError("%s::leaf_value : unexpected exp '%s'\n", cls_, nodekey(e->kind()));
}

// --------------------------------------------------------------- printing

namespace {

// The leaf printer has no argument for the network.
Net* leaf_print_net = nullptr;

void print_leaf_exp(FILE* out, void* value) {
  leaf_print_net->print_exp(static_cast<Exp*>(value));
  std::fputs("\n", out);
}

}  // namespace

// The network must be set before print_tree, whose callback reads it.
void GActModel::print_gbdd(GBdd const& d) {
  leaf_print_net = net_;
  d.print_tree(stdout, print_leaf_exp);
}

void GActModel::print_set(DepSet s) const {
  // The layout of VarSet::print.
  std::printf("{");
  for (int const* k = DepSetTable::begin(s); k != DepSetTable::end(s); ++k)
    std::printf(k == DepSetTable::begin(s) ? "%d" : ",%d", *k);
  std::printf("}\n");
}

void GActModel::print() {
  std::printf("***** MODEL *****************\n");
  for (int i = 0; i < nb_elts_; i++) {
    ModelInfo* m = elts_tab_[i];
    m->print(net_);
    if (deps_[i] != nullptr) {
      std::printf("* DEPS = ");
      print_set(deps_[i]);
    }
    if (predeps_[i] != nullptr) {
      std::printf("* PREDEPS = ");
      print_set(predeps_[i]);
    }
    if (m->is_control())
      std::printf(flavour_ == STATE_VARIABLES ? "* BDD INDEX : %d\n" : "* CONTROL INDEX : %d\n",
                  get_arg_index(m));
    if (!m->bdd_.is_null()) {
      std::printf("* GARD EXP : \n");
      print_gbdd(m->bdd_);
      // Monomials make sense just for a diagram with Boolean leaves; data diagrams are shown as a
      // tree alone.
      if (m->bdd_.is_bool()) {
        std::printf("\n* MONOMIALS : \n");
        m->bdd_.print_sop();
        std::printf("\n");
      }
    }
    std::printf("\n");
  }
  std::printf("* ORDER : ");
  if (order_list_ != nullptr) order_list_->print();
  std::printf("\n");
  std::fflush(stdout);
}

// ------------------------------------------------------ state-variable model

GModel::GModel(NormNet* net, ControlMode mode, int pure, int order, int page_size, int expand)
    : GActModel(net, mode, pure, order, page_size, expand, STATE_VARIABLES) {
  // Called from this body so that the base part is complete and flavour_ is set before construct
  // casts the object to GModel for its translator.
  construct(mode, pure, page_size);
}

GModel::~GModel() {}

// Goes from a variable to its element and on to its local control index, a question that arises
// here because local controls are diagram variables in this flavour.
int GModel::bdd_arg_to_local_ctrl_index(int v) const {
  return elts_tab_[var_to_elt_[v]]->local_control_index();
}
