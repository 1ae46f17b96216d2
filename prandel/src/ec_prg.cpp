// The program model: nodes, types, records and the declarations.
#include "prandel/ec_prg.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace prandel {

namespace {

// Builds, stores and frees the ec program model. Every declaration creates a record, places it in
// the symbol-indexed array and usually adds the symbol to a list that keeps declaration order.
// Nodes are made by get_exp and declare, which enter them in a heap; together with the log of
// installed symbols this lets exp_parse undo a failed attempt. Types are shared objects in a
// single chain, so a given name or tuple of names has one object. Clocks are worked out when first
// asked for and kept in the nodes.
void free_int_list(IntList* list) {
  while (list != nullptr) {
    IntList* next = list->tail();
    delete list;
    list = next;
  }
}

// Makes new cells in the same order, owned by the caller; an empty list gives null.
IntList* copy_int_list(const IntList* list) {
  IntList* copy = nullptr;
  for (; list != nullptr; list = list->tail()) append_list(copy, list->head());
  return copy;
}

}  // namespace

// An empty operator text marks a kind without a fixed operator token, such as IF_n or CALL_n.
const char* const ExpNatureKeys[NB_EXP_NATURES][2] = {
    {"", "ERROR_n"},     {"", "CONST_n"},      {"", "INPUT_n"},       {"", "ECREF_n"},
    {"", "MODELREF_n"},  {"pre", "PRE_n"},     {"current", "CURRENT_n"}, {"not", "NOT_n"},
    {"-", "UMINUS_n"},   {"real", "INT2REAL_n"}, {"int", "REAL2INT_n"}, {"last", "LAST_n"},
    {"init", "INIT_n"},  {"->", "ARROW_n"},    {"when", "WHEN_n"},    {"and", "AND_n"},
    {"or", "OR_n"},      {"xor", "XOR_n"},     {"=>", "IMPL_n"},      {"=", "EQUAL_n"},
    {"<>", "NEQ_n"},     {">=", "GTE_n"},      {">", "GT_n"},         {"<=", "LTE_n"},
    {"<", "LT_n"},       {"div", "DIV_n"},     {"mod", "MOD_n"},      {"-", "MINUS_n"},
    {"+", "PLUS_n"},     {"/", "SLASH_n"},     {"*", "TIMES_n"},      {"**", "POWER_n"},
    {"", "IF_n"},        {"", "TUPLE_n"},      {"nor", "NOR_n"},      {"#", "DIESE_n"},
    {"", "RCL_n"},       {"", "ICL_n"},        {"", "PROJ_n"},        {"", "CALL_n"},
};

// An unknown kind gives a harmless text instead of a read outside the table; nodekey does the same
// with "?".
const char* opkey(int kind) { return kind >= 0 && kind < NB_EXP_NATURES ? ExpNatureKeys[kind][0] : ""; }
const char* nodekey(int kind) { return kind >= 0 && kind < NB_EXP_NATURES ? ExpNatureKeys[kind][1] : "?"; }

void ierror(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vfprintf(stderr, format, args);
  va_end(args);
}

// ---- Exp

void Exp::clear(ExpNature kind, int arity) {
  type_ = nullptr;
  // -1 means not known yet; 0 cannot serve, since a clock is a symbol and 0 is used for unnamed
  // nodes.
  clock_ = -1;
  infos_ = nullptr;
  ident_ = 0;
  kind_ = kind;
  arity_ = arity;
  operands_ = arity > 0 ? new Exp*[arity] : nullptr;
  special_ = 0;
}

Exp::Exp(ExpNature kind, Exp* operand) {
  clear(kind, 1);
  operands_[0] = operand;
}

Exp::Exp(ExpNature kind, Exp* operand, int special) {
  clear(kind, 1);
  operands_[0] = operand;
  special_ = special;
}

Exp::Exp(ExpNature kind, Exp* first, Exp* second) {
  clear(kind, 2);
  operands_[0] = first;
  operands_[1] = second;
}

Exp::Exp(ExpNature kind, Exp* first, Exp* second, Exp* third) {
  clear(kind, 3);
  operands_[0] = first;
  operands_[1] = second;
  operands_[2] = third;
}

Exp::Exp(ExpNature kind, ExpList* list) {
  clear(kind, list->length());
  int i = 0;
  // Copies the pointers only, so the list can be deleted afterwards. The array was sized from
  // list->length(), which concat keeps equal to the number of cells.
  for (ExpList* l = list; l != nullptr; l = l->tail()) operands_[i++] = l->head();
}

Exp::Exp(ExpNature kind, int ident, EcType* type, int clock) {
  clear(kind, 0);
  ident_ = ident;
  type_ = type;
  clock_ = clock;
}

// Does not delete the operands: they are in ExpHeap as well and may have other parents, so doing
// so would free them twice.
Exp::~Exp() {
  delete[] operands_;
  while (infos_ != nullptr) {
    ExpInfo* next = infos_->next;
    delete infos_;
    infos_ = next;
  }
}

int Exp::take_a_key() {
  static int last_key = 0;
  return ++last_key;
}

void Exp::put_info(int key, long value) {
  // Walks the links themselves, so insertion at the head needs no special case. With keys 5 and 3
  // present, key 4 stops at the link to 3 and goes in before it.
  ExpInfo** place = &infos_;
  while (*place != nullptr && (*place)->key > key) place = &(*place)->next;
  if (*place != nullptr && (*place)->key == key) {
    (*place)->value = value;
    return;
  }
  *place = new ExpInfo{key, value, *place};
}

long Exp::get_int_info(int key) const {
  // Keys fall along the chain, so the search can end at the first smaller one.
  for (ExpInfo* i = infos_; i != nullptr && i->key >= key; i = i->next)
    if (i->key == key) return i->value;
  return 0;
}

int Exp::projection_order() const {
  if (kind_ != PROJ_n) {
    ierror("projection_order called on '%s' operator", nodekey(kind_));
    return 0;
  }
  return special_;
}

int Exp::function_ident() const {
  if (kind_ != CALL_n) {
    ierror("Exp::function_name called on '%s' operator", nodekey(kind_));
    return 0;
  }
  return special_;
}

// ---- ExpList

void ExpList::concat(ExpList* other) {
  // Each cell's length covers itself and everything after it, so every cell on the way grows.
  // Lengths 2, 1 joined with a single cell become 3, 2, 1.
  ExpList* cell = this;
  for (;;) {
    cell->length_ += other->length_;
    if (cell->tail_ == nullptr) break;
    cell = cell->tail_;
  }
  cell->tail_ = other;
}

// ---- EcType

EcType::EcType(int name, EcType* next)
    : extern_index_(0), usr_consts_(nullptr), enum_size_(0), enum_consts_(nullptr),
      tuple_(0), name_(name), members_(nullptr), next_(next) {}

EcType::EcType(IntList* members, EcType* next)
    : extern_index_(0), usr_consts_(nullptr), enum_size_(0), enum_consts_(nullptr),
      tuple_(1), name_(0), members_(members), next_(next) {}

EcType::~EcType() {
  free_int_list(usr_consts_);
  free_int_list(members_);
  delete[] enum_consts_;
}

int EcType::member(int k) const {
  int value = 0;
  if (!tuple_) {
    ierror("EcType::member() called on non tuple type\n");
    return 0;
  }
  // extract counts from 0 while k counts from 1, hence the shift.
  if (IntList::extract(members_, k - 1, &value) != 0) return 0;
  return value;
}

IdentInfo* EcType::enum_const(int i) const {
  if (enum_size_ == 0) {
    ierror("EcType::enum_const(int) called on non enumerate type");
    return nullptr;
  }
  if (i < 0 || i >= enum_size_) return nullptr;
  return enum_consts_[i];
}

void EcType::set_enum(int n) {
  delete[] enum_consts_;
  enum_size_ = n;
  // The trailing () sets the entries to null, so a constant that has not been added yet reads as
  // null. At least one entry is allocated even when n is 0.
  enum_consts_ = new IdentInfo*[n > 0 ? n : 1]();
}

void EcType::add_enum_const(int i, IdentInfo* ident) {
  if (i >= 0 && i < enum_size_) enum_consts_[i] = ident;
}

// ---- records

IdentInfo::IdentInfo(IdentMode mode, int name, EcType* type, int clock)
    : SymbolInfo(name), name_(name), clock_(clock), type_(type), mode_(mode),
      tuple_link_(nullptr), def_(nullptr), ref_(nullptr), index_(-1) {
  value_.ival = 0;
}

IdentInfo::~IdentInfo() {}

// The declared type and clock replace whatever the expression carried, so link only an expression
// meant to have them. It must not be null.
void IdentInfo::ec_link(Exp* e) {
  def_ = e;
  e->set_type(type_);
  e->set_clock(clock_);
}

void IdentInfo::ecref_link(Exp* e) {
  ref_ = e;
  e->set_type(type_);
  e->set_clock(clock_);
}

FuncInfo::FuncInfo(int name, FuncMode mode, EcType* inputs_type, EcType* outputs_type,
                   IntList* inputs, IntList* outputs)
    : SymbolInfo(name), mode_(mode), usr_def_index_(0), inputs_type_(inputs_type),
      outputs_type_(outputs_type), inputs_(inputs), outputs_(outputs) {}

FuncInfo::~FuncInfo() {
  free_int_list(inputs_);
  free_int_list(outputs_);
}

// ---- SymbolInfoArray

SymbolInfoArray::SymbolInfoArray(int size, int first)
    : slots_(new SymbolInfo*[size]()), size_(size), next_(nullptr), max_used_(-1), first_(first) {}

SymbolInfoArray::~SymbolInfoArray() {
  // Slots that hold no record are null, for which delete does nothing.
  for (int i = 0; i <= max_used_; i++) delete slots_[i];
  delete[] slots_;
  // Iterative so that a long chain does not recurse deeply.
  SymbolInfoArray* chunk = next_;
  while (chunk != nullptr) {
    SymbolInfoArray* following = chunk->next_;
    // Cut the link before deleting, or the destructor of this chunk would free the rest of the
    // chain and the loop would then use freed memory.
    chunk->next_ = nullptr;
    delete chunk;
    chunk = following;
  }
}

SymbolInfo** SymbolInfoArray::operator[](int i) {
  SymbolInfoArray* chunk = this;
  while (i >= chunk->first_ + chunk->size_) {
    // Chunks are all of one size and adjoin. With size 200, symbol 450 adds chunks starting at 200
    // and 400 and lands in local slot 50 of the last.
    if (chunk->next_ == nullptr) chunk->next_ = new SymbolInfoArray(size_, chunk->first_ + size_);
    chunk = chunk->next_;
  }
  int local = i - chunk->first_;
  if (local > chunk->max_used_) chunk->max_used_ = local;
  return &chunk->slots_[local];
}

SymbolInfo* SymbolInfoArray::at(int i) const {
  const SymbolInfoArray* chunk = this;
  while (chunk != nullptr && i >= chunk->first_ + chunk->size_) chunk = chunk->next_;
  if (chunk == nullptr || i < chunk->first_) return nullptr;
  return chunk->slots_[i - chunk->first_];
}

// ---- heaps

ExpHeap::~ExpHeap() { rollback(0); }

void ExpHeap::rollback(size_t mark) {
  // A mark at or above the current size removes nothing, and 0 empties the heap.
  while (items_.size() > mark) {
    delete items_.back();
    items_.pop_back();
  }
}

std::vector<int> SymbolInfoHeap::take_after(size_t mark) {
  // mark must not exceed the current size. The symbols are returned and not just dropped, because
  // the caller still has to clear their slots.
  std::vector<int> taken(items_.begin() + static_cast<long>(mark), items_.end());
  items_.resize(mark);
  return taken;
}

// ---- EcPrg

EcPrg::EcPrg(SymbolTable* symbols)
    : bool_type_(nullptr), int_type_(nullptr), real_type_(nullptr), base_clock_(0),
      true_(nullptr), false_(nullptr), bottom_(nullptr), nil_(nullptr), symbols_(symbols),
      name_(0), records_(new SymbolInfoArray(200, 0)), inputs_(nullptr), outputs_(nullptr),
      locals_(nullptr), asserts_(nullptr), usr_consts_(nullptr), funcs_(nullptr),
      procs_(nullptr), nb_inputs_(0), nb_outputs_(0), nb_locals_(0), nb_asserts_(0),
      nb_usr_types_(0), nb_usr_consts_(0), nb_funcs_(0), nb_procs_(0), usr_types_(nullptr),
      types_(nullptr), error_count_(0) {
  error_text_[0] = '\0';
  // The basic types come first because the constants below take bool_type_ as their type.
  bool_type_ = define_named_type(symbols_->add("%s", "bool"));
  int_type_ = define_named_type(symbols_->add("%s", "int"));
  real_type_ = define_named_type(symbols_->add("%s", "real"));
  // Must be set before the first get_bool_const, since get_const gives each constant base_clock_
  // as its clock.
  base_clock_ = symbols_->add("%s", "true");
  true_ = get_bool_const(base_clock_);
  false_ = get_bool_const(symbols_->add("%s", "false"));
  bottom_ = get_bool_const(symbols_->add("%s", "bottom"));
  nil_ = get_bool_const(symbols_->add("%s", "nil"));
}

// The order is safe because no destructor here follows a pointer to a type or a node. The nodes go
// last, when exp_heap_ is destroyed after this body.
EcPrg::~EcPrg() {
  delete records_;
  for (IntList* l : tuple_links_) free_int_list(l);
  for (IntList* l : {inputs_, outputs_, locals_, asserts_, usr_consts_, funcs_, procs_, usr_types_})
    free_int_list(l);
  while (types_ != nullptr) {
    EcType* next = types_->next();
    delete types_;
    types_ = next;
  }
}

void EcPrg::error(const char* format, ...) {
  error_count_++;
  va_list args;
  va_start(args, format);
  // vsnprintf stops at the end of the text, so a long name only shortens it.
  vsnprintf(error_text_, sizeof error_text_, format, args);
  va_end(args);
}

EcType* EcPrg::type(int symbol) {
  IdentInfo* ident = get_ident_info(symbol);
  return ident != nullptr ? ident->type() : nullptr;
}

// Null means negative, undeclared, or declared as a function; it is not reported as an error.
IdentInfo* EcPrg::get_ident_info(int symbol) {
  if (symbol < 0) return nullptr;
  SymbolInfo* record = records_->at(symbol);
  return record != nullptr ? record->is_ident() : nullptr;
}

FuncInfo* EcPrg::get_func_info(int symbol) {
  if (symbol < 0) return nullptr;
  SymbolInfo* record = records_->at(symbol);
  return record != nullptr ? record->is_function() : nullptr;
}

EcType* EcPrg::get_named_type(int symbol) {
  for (EcType* t = types_; t != nullptr; t = t->next())
    if (t->is_named() && t->name() == symbol) return t;
  // Reporting through error() also raises the count, so an undeclared type makes the running parse
  // fail. Symbol 0 is shown as an empty name.
  error("EcPrg: type '%s' undeclared", symbol > 0 ? this->symbol(symbol) : "");
  return nullptr;
}

EcType* EcPrg::define_named_type(int symbol) {
  for (EcType* t = types_; t != nullptr; t = t->next())
    if (t->is_named() && t->name() == symbol) {
      error("type '%s' already declared", this->symbol(symbol));
      return nullptr;
    }
  // New types go to the head of the chain; the order has no effect on lookup because names are
  // unique.
  types_ = new EcType(symbol, types_);
  return types_;
}

EcType* EcPrg::define_type(IntList* names) {
  if (names == nullptr) return nullptr;
  // A single name is not a tuple: (int) yields the int type itself, or null with an error if the
  // name is undeclared.
  if (names->length() == 1) {
    EcType* named = get_named_type(names->head());
    free_int_list(names);
    return named;
  }
  // Reuses an equal tuple, so two equal lists of names lead to the same EcType object.
  for (EcType* t = types_; t != nullptr; t = t->next())
    if (t->is_tuple() && IntList::equal(t->name_list(), names)) {
      free_int_list(names);
      return t;
    }
  types_ = new EcType(names, types_);
  return types_;
}

EcType* EcPrg::define_type(const int* names, int n) {
  if (n <= 0) return nullptr;
  return define_type(new IntList(names, n));
}

void EcPrg::install(int symbol, SymbolInfo* record) {
  // operator[] and not at(), because the slot of a new symbol may lie past the last chunk.
  SymbolInfo** slot = (*records_)[symbol];
  // A second declaration of a symbol replaces the first.
  delete *slot;
  *slot = record;
  // Logged so that exp_parse can find and clear the records that a failed attempt installed.
  symbol_heap_.record(symbol);
}

Exp* EcPrg::record(Exp* e) {
  exp_heap_.record(e);
  return e;
}

// Common path for inputs, outputs, locals and constants. It makes the record and its reference
// leaf together; every later mention of the symbol can then share that one leaf.
IdentInfo* EcPrg::declare(IdentMode mode, int symbol, EcType* type, int clock, ExpNature leaf) {
  IdentInfo* ident = new IdentInfo(mode, symbol, type, clock);
  Exp* e = record(new Exp(leaf, symbol, type, clock));
  ident->ecref_link(e);
  // An ECREF_n leaf stands for a variable defined elsewhere, so its definition stays null for now.
  // Inputs and constants are their own definition.
  if (leaf != ECREF_n) ident->ec_link(e);
  install(symbol, ident);
  return ident;
}

IdentInfo* EcPrg::add_input(int symbol, EcType* type, int clock) {
  IdentInfo* ident = declare(INPUT, symbol, type, clock, INPUT_n);
  // Positions count from 0 in order of declaration, matching the place of the symbol in inputs_.
  ident->set_index_in_list(nb_inputs_++);
  append_list(inputs_, symbol);
  return ident;
}

IdentInfo* EcPrg::add_output(int symbol, EcType* type, int clock) {
  IdentInfo* ident = declare(OUTPUT, symbol, type, clock, ECREF_n);
  ident->set_index_in_list(nb_outputs_++);
  append_list(outputs_, symbol);
  return ident;
}

IdentInfo* EcPrg::add_local(int symbol, EcType* type, int clock) {
  IdentInfo* ident = declare(LOCAL, symbol, type, clock, ECREF_n);
  ident->set_index_in_list(nb_locals_++);
  append_list(locals_, symbol);
  return ident;
}

IdentInfo* EcPrg::add_usr_const(int symbol, EcType* type, int clock) {
  IdentInfo* ident = declare(USR_CONST, symbol, type, clock, CONST_n);
  ident->set_usr_def_index(nb_usr_consts_++);
  append_list(usr_consts_, symbol);
  // The type also keeps the constant's symbol, so type must not be null.
  type->add_usr_const(symbol);
  return ident;
}

EcType* EcPrg::add_usr_type(int symbol) {
  EcType* t = define_named_type(symbol);
  if (t == nullptr) return nullptr;
  append_list(usr_types_, symbol);
  // Incremented before use so that the first user type gets 1 and 0 still means not a user type.
  t->set_extern(++nb_usr_types_);
  return t;
}

EcType* EcPrg::add_usr_type(int symbol, IntList* names) {
  EcType* t = add_usr_type(symbol);
  if (t == nullptr) return nullptr;
  int n = IntList::length(names);
  // Must come before the constants are added, because add_enum_const ignores an index outside the
  // current size.
  t->set_enum(n);
  // The index comes from the cells still left, so it falls along the list: with three names the
  // head gets 2 and the last cell 0.
  for (const IntList* l = names; l != nullptr; l = l->tail())
    add_enum_const(l->head(), t, base_clock_, l->length() - 1);
  return t;
}

IdentInfo* EcPrg::add_enum_const(int symbol, EcType* type, int clock, int index) {
  IdentInfo* ident = declare(ENUM_CONST, symbol, type, clock, CONST_n);
  ident->set_index_in_list(index);
  // Enum constants share this numbering with the user constants, so an index is unique across
  // both.
  ident->set_usr_def_index(nb_usr_consts_++);
  type->add_enum_const(index, ident);
  append_list(usr_consts_, symbol);
  return ident;
}

FuncInfo* EcPrg::add_usr_func(int symbol, EcType* inputs_type, EcType* outputs_type,
                              IntList* inputs, IntList* outputs) {
  // A tuple of outputs makes a procedure, while a single output type makes a function; each sort
  // has its own list and its own numbering from 0.
  int procedure = outputs_type != nullptr && outputs_type->is_tuple();
  FuncInfo* f = new FuncInfo(symbol, procedure ? PROCEDURE_MODE : FUNCTION_MODE, inputs_type,
                             outputs_type, inputs, outputs);
  if (procedure) {
    f->set_usr_def_index(nb_procs_++);
    append_list(procs_, symbol);
  } else {
    f->set_usr_def_index(nb_funcs_++);
    append_list(funcs_, symbol);
  }
  // Written straight to the slot, not through install, so a function does not count in
  // nb_heap_records.
  SymbolInfo** slot = (*records_)[symbol];
  delete *slot;
  *slot = f;
  return f;
}

IdentInfo* EcPrg::add_assertion(Exp* e) {
  // The first assertion is named __assert_0; the count is raised only at the end, so the name and
  // the number of earlier assertions agree.
  int symbol = symbols_->add("__assert_%d", nb_asserts_);
  // The clock is taken from e before ec_link writes the record's clock and the bool type back into
  // it.
  IdentInfo* ident = new IdentInfo(ASSERT, symbol, bool_type_, clock(e));
  ident->ec_link(e);
  install(symbol, ident);
  append_list(asserts_, symbol);
  nb_asserts_++;
  return ident;
}

void EcPrg::define_variable(int symbol, Exp* e) {
  IdentInfo* ident = get_ident_info(symbol);
  // An undeclared symbol, or a null expression left by an earlier error, is skipped without a
  // message.
  if (ident != nullptr && e != nullptr) ident->ec_link(e);
}

void EcPrg::define_member_variable(IntList* names, int symbol, Exp* e) {
  define_variable(symbol, e);
  IdentInfo* ident = get_ident_info(symbol);
  if (ident != nullptr) ident->tuple_link(names);
}

void EcPrg::define_tuple(IntList* names, Exp* e) {
  // The members share one copy of the names, kept by the program.
  IntList* shared = copy_int_list(names);
  tuple_links_.push_back(shared);
  // Projections count from 1: for (a, b) = e, a is defined as projection 1 of e and b as
  // projection 2.
  int k = 1;
  for (const IntList* l = names; l != nullptr; l = l->tail(), k++)
    define_member_variable(shared, l->head(), get_exp(PROJ_n, e, k));
}

Exp* EcPrg::get_const(IdentMode mode, int symbol, EcType* type) {
  // A symbol already declared as an identifier yields its existing leaf, so repeated uses of a
  // literal share one node and add no record.
  IdentInfo* known = get_ident_info(symbol);
  if (known != nullptr) return known->ec_ref();
  IdentInfo* ident = declare(mode, symbol, type, base_clock_, CONST_n);
  if (mode == INT_CONST) ident->set_int_value(atoi(this->symbol(symbol)));
  if (mode == REAL_CONST) ident->set_real_value(strtof(this->symbol(symbol), nullptr));
  return ident->ec_ref();
}

Exp* EcPrg::get_bool_const(int symbol) { return get_const(BOOL_CONST, symbol, bool_type_); }
Exp* EcPrg::get_int_const(int symbol) { return get_const(INT_CONST, symbol, int_type_); }
Exp* EcPrg::get_real_const(int symbol) { return get_const(REAL_CONST, symbol, real_type_); }

// In all the get_exp forms a null operand gives null and creates nothing, so one failed
// subexpression makes the whole expression null.
Exp* EcPrg::get_exp(ExpNature kind, Exp* e) {
  return e == nullptr ? nullptr : record(new Exp(kind, e));
}
Exp* EcPrg::get_exp(ExpNature kind, Exp* e, int special) {
  return e == nullptr ? nullptr : record(new Exp(kind, e, special));
}
Exp* EcPrg::get_exp(ExpNature kind, Exp* a, Exp* b) {
  return a == nullptr || b == nullptr ? nullptr : record(new Exp(kind, a, b));
}
Exp* EcPrg::get_exp(ExpNature kind, Exp* a, Exp* b, Exp* c) {
  return a == nullptr || b == nullptr || c == nullptr ? nullptr : record(new Exp(kind, a, b, c));
}
Exp* EcPrg::get_exp(ExpNature kind, ExpList* list) {
  if (list == nullptr) return nullptr;
  // Every element is checked before the node is made. The list stays the caller's in both
  // outcomes.
  for (ExpList* l = list; l != nullptr; l = l->tail())
    if (l->head() == nullptr) return nullptr;
  return record(new Exp(kind, list));
}

// Returns the clock as a symbol, or -1 when it cannot be found, and stores it in the node. Since
// -1 also means unknown, a failed search is repeated at the next call.
int EcPrg::clock(Exp* e) {
  if (e == nullptr) return -1;
  if (e->clock() != -1) return e->clock();
  int c = -1;
  if (e->kind() == WHEN_n) {
    // For x when c the clock is the symbol c. An operand that is itself a compound expression has
    // ident 0, which is reported.
    c = e->operand(1)->ident();
    if (c == 0) ierror("The clock operand of 'when' operator must be named");
  } else if (e->kind() == CURRENT_n) {
    ierror("EcPrg::clock 'CURRENT_n' is not implemented");
  } else if (e->arity() == 0) {
    ierror("EcPrg::clock '%s' is not implemented", nodekey(e->kind()));
  } else {
    // Only the first operand is consulted: in (a when c) + b the sum takes the clock c.
    c = clock(e->operand(0));
  }
  e->set_clock(c);
  return c;
}

}  // namespace prandel

namespace prandel {

Exp* EcPrg::exp_parse(const char* text) {
  // Both marks are taken before parsing, because a literal adds a node and also a record that
  // points to it.
  size_t exps = exp_heap_.mark();
  size_t records = symbol_heap_.mark();
  Exp* e = nullptr;
  // The parse alone is not enough: an expression that reads correctly but has no valid type is
  // undone as well.
  if (EcExpParseString(this, symbols_, text, &e) == 0 && type(e) != nullptr) return e;
  // Take back what the attempt built, so a wrong expression leaves the
  // program as it was; a literal it introduced becomes undeclared again.
  exp_heap_.rollback(exps);
  for (int symbol : symbol_heap_.take_after(records)) {
    // The slot is emptied after the delete, so a symbol logged twice is not freed twice and
    // get_const will declare the literal afresh. The error text survives for the caller.
    SymbolInfo** slot = (*records_)[symbol];
    delete *slot;
    *slot = nullptr;
  }
  return nullptr;
}

}  // namespace prandel
