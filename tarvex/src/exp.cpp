// Expression nodes: kind table, constructors, marks and annotations.
#include "tarvex/exp.h"

#include <cstdint>
#include <cstring>

#include "kettar/errors.h"

// Builds the nodes of expression trees and keeps the annotations hung on them. Each constructor
// runs ExpInit to give the fields neutral values, then sets what its form of node needs, copying
// operand pointers and coefficients into arrays the node allocates. Values can then be attached to
// a node under integer keys with put_info and read back with get_ptr_info. This table is indexed
// directly by node kind, so its rows must stay in the order of the kind numbers.
ExpNatureKey const ExpNatureKeys[NB_EXP_NATURES] = {
    {"", "ERROR_n"},      {"", "CONST_n"},      {"", "INPUT_n"},
    {"", "ECREF_n"},      {"", "MODELREF_n"},   {"pre", "PRE_n"},
    {"current", "CURRENT_n"}, {"not", "NOT_n"}, {"-", "UMINUS_n"},
    {"last", "LAST_n"},   {"init", "INIT_n"},   {"->", "ARROW_n"},
    {"when", "WHEN_n"},   {"and", "AND_n"},     {"or", "OR_n"},
    {"xor", "XOR_n"},     {"=>", "IMPL_n"},     {"=", "EQUAL_n"},
    {"<>", "NEQ_n"},      {">=", "GTE_n"},      {">", "GT_n"},
    {"<=", "LTE_n"},      {"<", "LT_n"},        {"div", "DIV_n"},
    {"mod", "MOD_n"},     {"-", "MINUS_n"},     {"+", "PLUS_n"},
    {"/", "SLASH_n"},     {"*", "TIMES_n"},     {"**", "POWER_n"},
    {"", "IF_n"},         {"", "TUPLE_n"},      {"nor", "NOR_n"},
    {"#", "DIESE_n"},     {"&", "EXACTONE"},    {"", "RCL_n"},
    {"", "ICL_n"},        {"", "PROJ_n"},       {"", "CALL_n"},
};

char const* nodekey(int k) { return ExpNatureKeys[k].name; }
// The symbol does not identify the kind: "-" stands for both UMINUS_n and MINUS_n. As in nodekey,
// k is not range-checked.
char const* opkey(int k) { return ExpNatureKeys[k].op; }

// Keys start at 1 and grow by one per call, so none is handed out twice in a process until the int
// runs out.
int take_a_key() {
  static int last_key = 0;
  return ++last_key;
}

// Must come first in a constructor, since it overwrites every field set before it. The clock and
// the constant start at -1, and the kind remains ERROR_n until the constructor sets it.
void Exp::ExpInit() {
  type_ = nullptr;
  clock_ = -1;
  mark_ = 0;
  infos_ = nullptr;
  class_ = 0;
  ident_ = 0;
  kind_ = ERROR_n;
  arity_ = 0;
  operands_ = nullptr;
  special_ = 0;
  constant_ = -1;
  icoefs_ = nullptr;
  iconst_ = 0;
  rcoefs_ = nullptr;
  rconst_ = Fract(0);
}

// Copies the pointers, not the nodes, so the caller may pass a local array while the operands
// themselves stay shared.
void Exp::set_operands(int n, Exp* const* ops) {
  arity_ = n;
  operands_ = nullptr;
  if (n > 0) {
    operands_ = new Exp*[n];
    for (int i = 0; i < n; ++i) operands_[i] = ops[i];
  }
}

Exp::Exp() { ExpInit(); }

Exp::Exp(ExpNature k, Exp* a) {
  ExpInit();
  kind_ = k;
  set_operands(1, &a);
}

Exp::Exp(ExpNature k, Exp* a, int special) {
  ExpInit();
  kind_ = k;
  set_operands(1, &a);
  // The meaning depends on the kind: projection_order reads it for PROJ_n, function_ident for
  // CALL_n.
  special_ = special;
}

Exp::Exp(ExpNature k, Exp* a, Exp* b) {
  ExpInit();
  kind_ = k;
  Exp* ops[2] = {a, b};
  set_operands(2, ops);
}

Exp::Exp(ExpNature k, Exp* a, Exp* b, Exp* c) {
  ExpInit();
  kind_ = k;
  Exp* ops[3] = {a, b, c};
  set_operands(3, ops);
}

Exp::Exp(ExpNature k, ExpList* l) {
  ExpInit();
  kind_ = k;
  int n = ExpList::length(l);
  arity_ = n;
  if (n > 0) {
    operands_ = new Exp*[n];
    int i = 0;
    // Only the heads are kept; the node holds no link to the list cells.
    for (ExpList* c = l; c && i < n; c = c->tail()) operands_[i++] = c->head();
  }
}

Exp::Exp(ExpNature k, int n, Exp** ops) {
  ExpInit();
  kind_ = k;
  set_operands(n, ops);
}

Exp::Exp(ExpNature k, int n, Exp** ops, Fract* coefs, Fract c) {
  ExpInit();
  kind_ = k;
  set_operands(n, ops);
  if (n > 0) {
    rcoefs_ = new Fract[n];
    // coefs[i] belongs to ops[i], so both arrays need n entries. With n at 0 only the constant is
    // stored.
    for (int i = 0; i < n; ++i) rcoefs_[i] = coefs[i];
  }
  rconst_ = c;
}

Exp::Exp(ExpNature k, int n, Exp** ops, int* coefs, int c) {
  ExpInit();
  kind_ = k;
  set_operands(n, ops);
  if (n > 0) {
    icoefs_ = new int[n];
    for (int i = 0; i < n; ++i) icoefs_[i] = coefs[i];
  }
  iconst_ = c;
}

Exp::Exp(ExpNature k, int ident, EcType* type, int clock) {
  ExpInit();
  kind_ = k;
  ident_ = ident;
  type_ = type;
  clock_ = clock;
}

// The clock stays at -1 here, unlike in the constructor above.
Exp::Exp(ExpNature k, int ident, EcType* type) {
  ExpInit();
  kind_ = k;
  ident_ = ident;
  type_ = type;
}

int Exp::projection_order() const {
  if (kind_ != PROJ_n)
    IError("file 'net':\nExp::projection_order called on '%s' operator", nodekey(kind_));
  return special_;
}

int Exp::function_ident() const {
  if (kind_ != CALL_n)
    IError("file 'net':\nExp::function_name called on '%s' operator", nodekey(kind_));
  return special_;
}

void Exp::put_info(int key, void* value) {
  // The list is kept in decreasing key order, with one entry per key. Following the link rather
  // than the entry lets one statement insert at the head, middle or end: with keys 9, 5, 2, key 7
  // goes in between 9 and 5.
  ExpInfo** link = &infos_;
  while (*link && (*link)->key > key) link = &(*link)->next;
  if (*link && (*link)->key == key) {
    (*link)->value = value;
    return;
  }
  *link = new ExpInfo{key, value, *link};
}

void Exp::put_int_info(int key, int value) {
  put_info(key, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}

void* Exp::get_ptr_info(int key) const {
  // The decreasing order allows an early stop: looking for 7 among 9, 5, 2 ends at 5 and gives
  // null.
  for (ExpInfo* i = infos_; i && i->key >= key; i = i->next)
    if (i->key == key) return i->value;
  return nullptr;
}

// A missing key reads as 0, just like a stored 0.
int Exp::get_int_info(int key) const {
  return static_cast<int>(reinterpret_cast<intptr_t>(get_ptr_info(key)));
}

bool is_commutative(int k) {
  switch (k) {
    case AND_n:
    case OR_n:
    case XOR_n:
    case EQUAL_n:
    case NEQ_n:
    case PLUS_n:
    case TIMES_n:
      return true;
    // NOR_n, DIESE_n and EXACTONE also end up here, as does any kind not listed above.
    default:
      return false;
  }
}
