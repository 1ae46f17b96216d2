// The network: construction, interned types, declarations and node making.
#include "tarvex/net.h"

#include <cstdio>

#include "kettar/int_list.h"
#include "kettar/symbol_table.h"

// One static key serves all nets. print_exp and print_exp_def replace it with a fresh one from
// take_a_key before each print, so a print started inside another would change the key under the
// outer one.
int Net::print_key = 0;

Net::Net(SymbolTable* symbols) { NetInit(symbols); }

void Net::NetInit(SymbolTable* symbols) {
  symbols_ = symbols;
  name_ = 0;
  records_ = new SymbolInfoArray(200, 0);
  func_records_ = new SymbolInfoArray(200, 0);
  inputs_ = outputs_ = locals_ = assertions_ = nullptr;
  usr_consts_ = usr_funcs_ = usr_procs_ = nullptr;
  nb_inputs_ = nb_outputs_ = nb_locals_ = nb_asserts_ = 0;
  nb_u_types_ = nb_usr_consts_ = nb_usr_funcs_ = nb_usr_procs_ = 0;
  usr_types_ = nullptr;
  types_ = nullptr;
  // Each list pairs a head pointer with a builder that appends to it, so both are cleared together
  // before the first declaration.
  for (CountedListBuilder* b : {&inputs_builder_, &outputs_builder_, &locals_builder_,
                                &assertions_builder_, &usr_consts_builder_, &usr_funcs_builder_,
                                &usr_procs_builder_, &usr_types_builder_})
    b->reset();
  bool_type_ = int_type_ = real_type_ = nullptr;
  true_ = false_ = bottom_ = nil_ = nullptr;
  base_clock_ = 0;

  // The order matters from here on: get_bool_const stamps its leaves with bool_type_ and
  // base_clock_, so both must be set before the four constants are made.
  bool_type_ = define_type(symbols_->add("%s", "bool"));
  int_type_ = define_type(symbols_->add("%s", "int"));
  real_type_ = define_type(symbols_->add("%s", "real"));
  // The base clock is the symbol number of "true", the same text that names the true constant
  // below. The printers rely on this to write "when true".
  base_clock_ = symbols_->add("%s", "true");
  true_ = get_bool_const(symbols_->add("%s", "true"));
  false_ = get_bool_const(symbols_->add("%s", "false"));
  bottom_ = get_bool_const(symbols_->add("%s", "bottom"));
  nil_ = get_bool_const(symbols_->add("%s", "nil"));
}

// Valid symbol numbers run from 1 to card(). Number 0 stands for no name, and it gives an empty
// string like any number out of range, so callers can print the result without a test.
char const* Net::symbol(int s) const { return s > 0 && s <= symbols_->card() ? (*symbols_)[s] : ""; }

IdentInfo* Net::get_ident_info(int s) const { return static_cast<IdentInfo*>(records_->get(s)); }

FuncInfo* Net::get_func_info(int s) const { return static_cast<FuncInfo*>(func_records_->get(s)); }

EcType* Net::type(int s) const {
  IdentInfo* info = get_ident_info(s);
  return info ? info->type() : nullptr;
}

// An undeclared function counts as not unsafe, so NetCtr shares calls to it like other nodes.
int Net::is_unsafe_func_id(int s) const {
  FuncInfo* info = get_func_info(s);
  return info ? info->is_unsafe() : 0;
}

// Overwrites whatever record the name had. Callers that must keep an earlier one have to look
// first, as add_assertion and the constant getters do.
void Net::store_ident(int s, IdentInfo* info) { (*records_)[s] = info; }

void Net::store_func(int s, FuncInfo* info) { (*func_records_)[s] = info; }

int Net::def_symbol(char const* text) { return symbols_->add("%s", text); }

// Types -------------------------------------------------------------------

int Net::is_type_name(int name) const {
  for (EcType* t = types_; t; t = t->next())
    if (!t->is_tuple() && t->name() == name) return 1;
  return 0;
}

// Types are interned: one EcType per name, so two uses of a name can be compared by pointer. New
// types go to the front of the chain, which is why types_ is the answer after an insertion.
EcType* Net::define_type(int name) {
  for (EcType* t = types_; t; t = t->next())
    if (!t->is_tuple() && t->name() == name) return t;
  types_ = new EcType(name, types_);
  return types_;
}

// A list of one name is not a tuple. The list (int) gives the very object that define_type gives
// for int, so a single result and a one-element tuple have the same type.
EcType* Net::define_type(IntList* names) {
  if (IntList::length(names) == 1) return define_type(names->head());
  for (EcType* t = types_; t; t = t->next())
    if (t->is_tuple() && IntList::equal(t->name_list(), names)) return t;
  types_ = new EcType(names, types_);
  return types_;
}

// Array form of the list version, with the same rule for one name, so both find the same tuple
// type for equal names in equal order.
EcType* Net::define_type(int* names, int n) {
  if (n == 1) return define_type(names[0]);
  for (EcType* t = types_; t; t = t->next())
    if (t->is_tuple() && IntList::compare(t->name_list(), names, n)) return t;
  types_ = new EcType(names, n, types_);
  return types_;
}

// Declarations ------------------------------------------------------------

void Net::add_usr_type(int name) {
  usr_types_builder_.append(usr_types_, name);
  EcType* t = define_type(name);
  // Counted before it is used, so extern numbers start at 1, while the indexes of constants and
  // functions start at 0.
  nb_u_types_ += 1;
  t->set_extern(nb_u_types_);
}

void Net::add_usr_type(int name, IntList* constants) {
  add_usr_type(name);
  // The type was interned by the call above, so this finds that same object again.
  EcType* t = define_type(name);
  int n = IntList::length(constants);
  t->set_enum(n);
  // Indexes run downwards along the list: for constants a, b, c, n is 3 and they get 2, 1 and 0.
  int index = n - 1;
  for (IntList* c = constants; c; c = c->tail()) add_enum_const(c->head(), t, base_clock_, index--);
}

// The constant is entered in three places that must agree: the identifier table, the type's own
// slot for this index, and the net's list of constants, where its position is nb_usr_consts_
// before the increment.
void Net::add_enum_const(int name, EcType* t, int clock, int index) {
  IdentInfo* info = new IdentInfo(ENUM_CONST, name, t, clock);
  info->set_index_in_list(index);
  info->set_usr_def_index(nb_usr_consts_);
  Exp* leaf = new Exp(CONST_n, name, t, clock);
  info->ec_link(leaf);
  info->ecref_link(leaf);
  store_ident(name, info);
  t->add_enum_const(index, info);
  usr_consts_builder_.append(usr_consts_, name);
  nb_usr_consts_ += 1;
}

void Net::add_usr_const(int name, EcType* t, int clock) {
  IdentInfo* info = new IdentInfo(USR_CONST, name, t, clock);
  info->set_usr_def_index(nb_usr_consts_);
  Exp* leaf = new Exp(CONST_n, name, t, clock);
  // A constant is both its own definition and its own reference, so the two links share one leaf.
  info->ec_link(leaf);
  info->ecref_link(leaf);
  store_ident(name, info);
  usr_consts_builder_.append(usr_consts_, name);
  nb_usr_consts_ += 1;
  t->add_usr_const(name);
}

// The result type decides the category: a tuple makes a procedure, anything else, a null type
// included, a function. The two have separate lists and counters, so a usr_def_index is only
// unique within its category.
void Net::add_usr_func(int name, int unsafe, EcType* in, EcType* out, IntList* ins,
                       IntList* outs) {
  if (out && out->is_tuple()) {
    FuncInfo* info = new FuncInfo(PROCEDURE_MODE, unsafe, in, out, ins, outs);
    info->set_usr_def_index(nb_usr_procs_);
    store_func(name, info);
    usr_procs_builder_.append(usr_procs_, name);
    nb_usr_procs_ += 1;
  } else {
    FuncInfo* info = new FuncInfo(FUNCTION_MODE, unsafe, in, out, ins, outs);
    info->set_usr_def_index(nb_usr_funcs_);
    store_func(name, info);
    usr_funcs_builder_.append(usr_funcs_, name);
    nb_usr_funcs_ += 1;
  }
}

// Always a procedure and always unsafe, even with a single result, where add_usr_func would choose
// a function.
void Net::add_usr_unsafe_proc(int name, EcType* in, EcType* out, IntList* ins, IntList* outs) {
  FuncInfo* info = new FuncInfo(PROCEDURE_MODE, 1, in, out, ins, outs);
  info->set_usr_def_index(nb_usr_procs_);
  store_func(name, info);
  usr_procs_builder_.append(usr_procs_, name);
  nb_usr_procs_ += 1;
}

void Net::add_input(int name, EcType* t, int clock) {
  IdentInfo* info = new IdentInfo(INPUT, name, t, clock);
  Exp* leaf = new Exp(INPUT_n, name, t, clock);
  info->ec_link(leaf);
  info->ecref_link(leaf);
  store_ident(name, info);
  inputs_builder_.append(inputs_, name);
  // The index is taken before the count goes up, so the first input has index 0.
  info->set_index_in_list(nb_inputs_);
  nb_inputs_ += 1;
}

void Net::add_output(int name, EcType* t, int clock, int at_front) {
  IdentInfo* info = new IdentInfo(OUTPUT, name, t, clock);
  // Only the reference leaf exists at this point. The equation is linked later by define_variable,
  // and until then ec_def stays unset and the printers leave the output out.
  info->ecref_link(new Exp(ECREF_n, name, t, clock));
  store_ident(name, info);
  if (at_front)
    outputs_builder_.prepend(outputs_, name);
  else
    outputs_builder_.append(outputs_, name);
  info->set_index_in_list(nb_outputs_);
  nb_outputs_ += 1;
}

// Built like an output: a reference leaf now, its definition once the equation is read.
void Net::add_local(int name, EcType* t, int clock) {
  IdentInfo* info = new IdentInfo(LOCAL, name, t, clock);
  info->ecref_link(new Exp(ECREF_n, name, t, clock));
  store_ident(name, info);
  locals_builder_.append(locals_, name);
  info->set_index_in_list(nb_locals_);
  nb_locals_ += 1;
}

// An assertion is named after its position; a name the program already
// uses (declared as a variable, constant, function or type) is passed over,
// so that the generated record never replaces the program's own.
void Net::add_assertion(Exp* e) {
  int name = 0;
  // Starting from the count keeps the search short. If the program declares __assert_0, the first
  // assertion becomes __assert_1; the second then starts at 1, finds that name taken and becomes
  // __assert_2.
  for (int k = nb_asserts_;; ++k) {
    name = symbols_->add("__assert_%d", k);
    if (!get_ident_info(name) && !get_func_info(name) && !is_type_name(name)) break;
  }
  IdentInfo* info = new IdentInfo(ASSERT, name, bool_type_, -1);
  // The clock comes from the asserted expression and replaces the -1 given to the constructor.
  info->set_clock(clock(e));
  info->ec_link(e);
  store_ident(name, info);
  assertions_builder_.append(assertions_, name);
  nb_asserts_ += 1;
}

// A name that already has a reference leaf returns it, so repeated requests give one pointer and
// neg can compare with ==. Otherwise the leaf is made and registered under the name.
Exp* Net::get_bool_const(int name) {
  IdentInfo* info = get_ident_info(name);
  if (info && info->ec_ref()) return info->ec_ref();
  info = new IdentInfo(BOOL_CONST, name, bool_type_, base_clock_);
  Exp* leaf = new Exp(CONST_n, name, bool_type_, base_clock_);
  info->ec_link(leaf);
  info->ecref_link(leaf);
  store_ident(name, info);
  return leaf;
}

Exp* Net::get_int_const(int name) {
  IdentInfo* info = get_ident_info(name);
  if (info && info->ec_ref()) return info->ec_ref();
  info = new IdentInfo(INT_CONST, name, int_type_, base_clock_);
  // Stays 0 if the text does not scan as a number.
  int value = 0;
  std::sscanf(symbol(name), "%d", &value);
  info->set_int_value(value);
  Exp* leaf = new Exp(CONST_n, name, int_type_, base_clock_);
  info->ec_link(leaf);
  info->ecref_link(leaf);
  store_ident(name, info);
  return leaf;
}

// Leaves are shared by spelling, not by value: 1.0 and 1.00 are different symbols and get two
// leaves.
Exp* Net::get_real_const(int name) {
  IdentInfo* info = get_ident_info(name);
  if (info && info->ec_ref()) return info->ec_ref();
  info = new IdentInfo(REAL_CONST, name, real_type_, base_clock_);
  float value = 0;
  std::sscanf(symbol(name), "%f", &value);
  info->set_real_value(value);
  Exp* leaf = new Exp(CONST_n, name, real_type_, base_clock_);
  info->ec_link(leaf);
  info->ecref_link(leaf);
  store_ident(name, info);
  return leaf;
}

// A name without a record is ignored, so declarations have to come before equations.
void Net::define_variable(int name, Exp* e) {
  IdentInfo* info = get_ident_info(name);
  if (info) info->ec_link(e);
}

void Net::define_member_variable(IntList* names, int name, Exp* e) {
  define_variable(name, e);
  IdentInfo* info = get_ident_info(name);
  // The link to the whole member list lets print_ident_def write the tuple equation back as one.
  if (info) info->tuple_link(names);
}

void Net::define_tuple(IntList* names, Exp* e) {
  // Projections count from 1. For (a, b) = e, a is defined as projection 1 of e and b as
  // projection 2, both over the same node and both linked to the same list.
  int k = 1;
  for (IntList* c = names; c; c = c->tail(), ++k)
    define_member_variable(names, c->head(), get_exp(PROJ_n, e, k));
}

// Nodes ---------------------------------------------------------------------

Exp* Net::get_exp(ExpNature k, Exp* a) { return new Exp(k, a); }
// These make a new node at each call, without looking for an equal one; sharing is the work of
// NetCtr.
Exp* Net::get_exp(ExpNature k, Exp* a, Exp* b) { return new Exp(k, a, b); }
Exp* Net::get_exp(ExpNature k, Exp* a, Exp* b, Exp* c) { return new Exp(k, a, b, c); }
Exp* Net::get_exp(ExpNature k, ExpList* l) { return new Exp(k, l); }
Exp* Net::get_exp(ExpNature k, Exp* a, int special) { return new Exp(k, a, special); }
