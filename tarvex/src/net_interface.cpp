// Loading an ec program as numbered arrays of shared normal expressions.
#include "tarvex/net_interface.h"

#include <cstdio>
#include <cstdlib>

#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "kettar/symbol_table.h"
#include "tarvex/ec_parse.h"

// Starts with no net, empty counts and null arrays. The key under which expressions carry their
// interface record is taken here, before the first add_ call needs it.
PNetInterface::PNetInterface()
    : net_(nullptr),
      nb_conditions_(0),
      nb_statevars_(0),
      nb_controls_(0),
      nb_outputs_(0),
      nb_inputs_(0),
      nb_assertions_(0),
      nb_locals_(0),
      conditions_(nullptr),
      statevars_(nullptr),
      controls_(nullptr),
      outputs_(nullptr),
      inputs_(nullptr),
      locals_(nullptr),
      output_names_(nullptr),
      input_names_(nullptr),
      local_names_(nullptr),
      assertions_(nullptr),
      condition_chain_(nullptr),
      statevar_chain_(nullptr),
      control_chain_(nullptr),
      mark_key_(-1),
      level_key_(-1),
      info_key_(take_a_key()) {}

// Loads nothing; init must succeed before the accessors that go through net_ can be used.
NetInterface::NetInterface() {}

// The translators' loading: a file without a node (empty, or only comments)
// has nothing to translate, and nothing is written for it.
void NetInterface::load(char const* file, int no_min, int bool_opt) {
  // The symbol table is created here, so it is not shared with other loads. A failed parse has
  // already been reported by init and ends the process.
  if (init(file, new SymbolTable, no_min, bool_opt)) exit(1);
  if (name() == 0) Error("no node in '%s'", file);
}

NetInterface::NetInterface(char const* file) { load(file, 0, 0); }

NetInterface::NetInterface(char const* file, int no_min) { load(file, no_min, 0); }

NetInterface::NetInterface(char const* file, int no_min, int bool_opt) {
  load(file, no_min, bool_opt);
}

// With the caller's symbol table, symbol numbers agree with whatever else uses that table. Unlike
// load, these forms accept a file without a node, and name() is then 0.
NetInterface::NetInterface(char const* file, SymbolTable* symbols) {
  if (init(file, symbols, 0, 0)) exit(1);
}

NetInterface::NetInterface(char const* file, SymbolTable* symbols, int no_min) {
  if (init(file, symbols, no_min, 0)) exit(1);
}

NetInterface::NetInterface(char const* file, SymbolTable* symbols, int no_min, int bool_opt) {
  if (init(file, symbols, no_min, bool_opt)) exit(1);
}

// Returns 1 on a syntax error, with the arrays still null, and 0 once they are filled. The steps
// depend on each other: parsing declares the names, build works on the parsed net, and norm is
// asked only after that.
int NetInterface::init(char const* file, SymbolTable* symbols, int no_min, int bool_opt) {
  net_ = new NormNet(symbols, no_min ? NO_MINIMIZE : MINIMIZE, bool_opt);
  if (EcParse(net_, symbols, file) != 0) {
    fprintf(stderr, "syntax errors...\n");
    return 1;
  }
  net_->build();

  // The arrays are sized from the declared counts, plus one so that none has length zero. Entry i
  // holds the item numbered i + 1.
  inputs_ = new Exp*[net_->nb_inputs() + 1];
  input_names_ = new int[net_->nb_inputs() + 1];
  for (IntList* l = net_->input_list(); l; l = l->tail()) add_input(net_->norm(l->head()), l->head());

  outputs_ = new Exp*[net_->nb_outputs() + 1];
  output_names_ = new int[net_->nb_outputs() + 1];
  for (IntList* l = net_->output_list(); l; l = l->tail())
    add_output(net_->norm(l->head()), l->head());

  assertions_ = new Exp*[net_->nb_asserts() + 1];
  for (IntList* l = net_->assertion_list(); l; l = l->tail()) add_assert(net_->norm(l->head()));

  locals_ = new Exp*[net_->nb_locals() + 1];
  local_names_ = new int[net_->nb_locals() + 1];
  for (IntList* l = net_->local_list(); l; l = l->tail()) {
    // A local on a slower clock has the form: if clock then e else bottom. Only e is kept.
    Exp* e = net_->norm(l->head());
    // The clock filter of a local is dropped.
    if (e->kind() == IF_n && e->operand(2) == net_->bottom_exp()) e = e->operand(1);
    // A local that reduces to a leaf, such as an input or a constant, is not listed, so nb_locals_
    // can be lower than the number of declared locals.
    if (e->arity() == 0) continue;
    add_local(e, l->head());
  }
  return 0;
}

// Null for an expression that has no interface record; the is_ functions turn that into 0.
PNetInterfaceInfo* NetInterface::get_info(Exp* e) const {
  return static_cast<PNetInterfaceInfo*>(e->get_ptr_info(info_key_));
}

// One record per expression, made on first need. An expression that is both an output and a local
// keeps both roles in the same record.
PNetInterfaceInfo* NetInterface::make_info(Exp* e) {
  PNetInterfaceInfo* info = get_info(e);
  if (!info) {
    info = new PNetInterfaceInfo;
    e->put_info(info_key_, info);
  }
  return info;
}

void NetInterface::add_input(Exp* e, int x) {
  PNetInterfaceInfo* info = make_info(e);
  inputs_[nb_inputs_] = e;
  input_names_[nb_inputs_] = x;
  // Numbers start at 1 so that 0 can mean "not an input". The third input sits at index 2 and
  // records 3.
  info->input = ++nb_inputs_;
}

void NetInterface::add_output(Exp* e, int x) {
  PNetInterfaceInfo* info = make_info(e);
  outputs_[nb_outputs_] = e;
  output_names_[nb_outputs_] = x;
  // Several outputs can have the same normal expression, so a list is kept, with the newest number
  // first.
  info->outputs = new IntList(++nb_outputs_, info->outputs);
}

void NetInterface::add_assert(Exp* e) {
  PNetInterfaceInfo* info = make_info(e);
  assertions_[nb_assertions_] = e;
  // One number only: if two assertions share an expression, both are in the array and the record
  // holds the later one.
  info->assertion = ++nb_assertions_;
}

void NetInterface::add_local(Exp* e, int x) {
  PNetInterfaceInfo* info = make_info(e);
  locals_[nb_locals_] = e;
  local_names_[nb_locals_] = x;
  // Like outputs, a list with the newest first. If the first two locals listed share e, its list
  // is 2, 1.
  info->locals = new IntList(++nb_locals_, info->locals);
  // An anonymous shared expression is named by the first local that stands
  // for it, so that the writers print that name.
  if (e->ident() == 0) e->set_ident(x);
}

// The answer works as a test and as a number: 0 for no, otherwise the position in inputs_ plus
// one.
int NetInterface::is_input(Exp* e) const {
  PNetInterfaceInfo* info = get_info(e);
  return info ? info->input : 0;
}

int NetInterface::is_condition(Exp* e) const {
  PNetInterfaceInfo* info = get_info(e);
  return info ? info->condition : 0;
}

int NetInterface::is_statevar(Exp* e) const {
  PNetInterfaceInfo* info = get_info(e);
  return info ? info->statevar : 0;
}

int NetInterface::is_control(Exp* e) const {
  PNetInterfaceInfo* info = get_info(e);
  return info ? info->control : 0;
}

// Gives the output added last when several share the expression: for outputs 1 and 3 the answer is
// 3.
int NetInterface::is_output(Exp* e) const {
  PNetInterfaceInfo* info = get_info(e);
  return info && info->outputs ? info->outputs->head() : 0;
}

// Again the newest number, while the name set by add_local is that of the first local;
// associated_locals gives them all.
int NetInterface::is_local(Exp* e) const {
  PNetInterfaceInfo* info = get_info(e);
  return info && info->locals ? info->locals->head() : 0;
}

// Returns the record's own list, not a copy, so callers must not change it. Null means no local
// stands for the expression.
IntList* NetInterface::associated_locals(Exp* e) const {
  PNetInterfaceInfo* info = get_info(e);
  return info ? info->locals : nullptr;
}

int NetInterface::name() const { return net_->name(); }
EcType* NetInterface::type(Exp* e) { return net_->type(e); }
Exp* NetInterface::true_exp() const { return net_->true_exp(); }
Exp* NetInterface::false_exp() const { return net_->false_exp(); }
Exp* NetInterface::bottom_exp() const { return net_->bottom_exp(); }
EcType* NetInterface::bool_type() const { return net_->bool_type(); }
EcType* NetInterface::int_type() const { return net_->int_type(); }
EcType* NetInterface::real_type() const { return net_->real_type(); }
IdentInfo* NetInterface::get_ident_info(int sym) const { return net_->get_ident_info(sym); }
char const* NetInterface::symbol(int sym) const { return net_->symbol(sym); }
// The text is passed as an argument and not as the format, so a percent sign in it is kept as it
// stands.
int NetInterface::add_symbol(char const* text) { return net_->symbols()->add("%s", text); }
SymbolTable* NetInterface::symbols() const { return net_->symbols(); }
NetCtr* NetInterface::exp_maker() { return net_->exp_maker(); }
// Returns the shared node for these operands, making it if needed. Constants are not simplified:
// true and x gives an AND_n node, not x.
Exp* NetInterface::and_exp(Exp* a, Exp* b) { return (*net_->exp_maker())(AND_n, a, b); }
Exp* NetInterface::or_exp(Exp* a, Exp* b) { return (*net_->exp_maker())(OR_n, a, b); }
// Goes through neg, which does simplify: the negation of true is the false constant, and a double
// negation gives back the inner expression.
Exp* NetInterface::not_exp(Exp* e) { return net_->exp_maker()->neg(e); }

void NetInterface::print_exp(Exp* e) { net_->print_exp(e); }
void NetInterface::print_exp(PtyStream* out, Exp* e) { net_->print_exp(out, e); }
void NetInterface::print_exp_def(Exp* e) { net_->print_exp_def(e); }
void NetInterface::print_exp_def(PtyStream* out, Exp* e) { net_->print_exp_def(out, e); }
void NetInterface::print_func_decl(int f, PtyStream* out) { net_->print_func_decl(f, out); }
void NetInterface::print_orl() { net_->print_orl(); }
