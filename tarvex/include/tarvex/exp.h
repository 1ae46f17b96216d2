// Expression nodes of an ec program: kinds, the node itself with its walk
// marks and keyed annotations, and the operand lists built while parsing.
#ifndef TARVEX_EXP_H
#define TARVEX_EXP_H

#include "kettar/fract.h"

class EcType;
class PtyStream;
class SymbolTable;

// The ranges are relied on by every walker: 1-4 leaves, 5-10 one operand,
// 11-29 two operands, 30 conditional, 31-34 n-ary, 35-36 linear
// combinations, 37 projection, 38 call.
enum ExpNature {
  ERROR_n = 0,
  CONST_n = 1,
  INPUT_n = 2,
  ECREF_n = 3,
  MODELREF_n = 4,
  PRE_n = 5,
  CURRENT_n = 6,
  NOT_n = 7,
  UMINUS_n = 8,
  LAST_n = 9,
  INIT_n = 10,
  ARROW_n = 11,
  WHEN_n = 12,
  AND_n = 13,
  OR_n = 14,
  XOR_n = 15,
  IMPL_n = 16,
  EQUAL_n = 17,
  NEQ_n = 18,
  GTE_n = 19,
  GT_n = 20,
  LTE_n = 21,
  LT_n = 22,
  DIV_n = 23,
  MOD_n = 24,
  MINUS_n = 25,
  PLUS_n = 26,
  SLASH_n = 27,
  TIMES_n = 28,
  POWER_n = 29,
  IF_n = 30,
  TUPLE_n = 31,
  NOR_n = 32,
  DIESE_n = 33,
  EXACTONE = 34,
  RCL_n = 35,
  ICL_n = 36,
  PROJ_n = 37,
  CALL_n = 38
};

enum { NB_EXP_NATURES = 39 };

// One row per kind, in kind order: {operator text, kind name}.
struct ExpNatureKey {
  char const* op;
  char const* name;
};
extern ExpNatureKey const ExpNatureKeys[NB_EXP_NATURES];

// Kind name ("ERROR_n" ... "CALL_n") and operator text; k in 0..38.
char const* nodekey(int k);
char const* opkey(int k);
// Kinds whose two operands may be exchanged: shared construction and
// minimisation treat a op b and b op a as one expression.
bool is_commutative(int k);

// A fresh key for marks and annotations: 1, 2, 3 ... in the process.
int take_a_key();

// One annotation of a node; a node's list is kept in decreasing key order.
struct ExpInfo {
  int key;
  void* value;
  ExpInfo* next;
};

class ExpList;

class Exp {
 public:
  Exp();
  Exp(ExpNature k, Exp* a);
  Exp(ExpNature k, Exp* a, int special);
  Exp(ExpNature k, Exp* a, Exp* b);
  Exp(ExpNature k, Exp* a, Exp* b, Exp* c);
  Exp(ExpNature k, ExpList* l);
  Exp(ExpNature k, int n, Exp** ops);
  Exp(ExpNature k, int n, Exp** ops, Fract* coefs, Fract c);
  Exp(ExpNature k, int n, Exp** ops, int* coefs, int c);
  // Leaves.
  Exp(ExpNature k, int ident, EcType* type, int clock);
  Exp(ExpNature k, int ident, EcType* type);

  // Resets every field (no operands, clock -1, constants 0 and 0/1).
  void ExpInit();

  // Reading a node.
  ExpNature kind() const { return kind_; }
  int arity() const { return arity_; }
  Exp* operand(int i) const { return operands_[i]; }
  Exp** operands() const { return operands_; }
  int ident() const { return ident_; }
  // The cached type and clock (null / -1 while not computed); Net::type and
  // Net::clock compute them.
  EcType* type() const { return type_; }
  int clock() const { return clock_; }
  int get_class() const { return class_; }
  int mark_value() const { return mark_; }
  ExpInfo* infos() const { return infos_; }
  int* int_coefs() const { return icoefs_; }
  int int_const() const { return iconst_; }
  Fract* fract_coefs() const { return rcoefs_; }
  Fract const& fract_const() const { return rconst_; }

  // Filling a node in place (normal forms, minimisation boxes).
  void set_kind(ExpNature k) { kind_ = k; }
  void set_ident(int ident) { ident_ = ident; }
  void set_type(EcType* t) { type_ = t; }
  void set_clock(int clock) { clock_ = clock; }
  void set_class(int c) { class_ = c; }
  void set_special(int s) { special_ = s; }
  // Gives the node a new owned array of n operands, copied from ops.
  void set_operands(int n, Exp* const* ops);
  void set_operand(int i, Exp* e) { operands_[i] = e; }

  // Projection position for PROJ_n, function symbol for CALL_n, else 0.
  int special_info() const { return special_; }
  // Checked forms: internal error on any other kind.
  int projection_order() const;
  int function_ident() const;

  // Walk marks: a walk takes a fresh key, so no clearing pass is needed.
  void mark(int key) { mark_ = key; }
  int marked(int key) const { return mark_ == key ? 1 : 0; }

  // Keyed annotations.
  void put_info(int key, void* value);
  void put_int_info(int key, int value);
  void* get_ptr_info(int key) const;
  int get_int_info(int key) const;

  // Text writers: a named node writes its name, an anonymous one its
  // definition. The I forms guard against the cycles of a minimised network
  // under the current print key of Net::print_exp. All iterate, so very
  // deep expressions do not exhaust the C stack.
  void print(PtyStream* out, SymbolTable* symbols);
  void print_def(PtyStream* out, SymbolTable* symbols);
  // With max_steps, cut with "..." after that many pieces and operands,
  // for diagnostics that must stay short whatever the expression.
  void Iprint(PtyStream* out, SymbolTable* symbols, long max_steps = 0);
  void Iprint_def(PtyStream* out, SymbolTable* symbols);

  // The fields, in the order of the node's layout. Public so that the
  // constructors of normal forms and boxes can copy a node whole.
  EcType* type_;
  int clock_;
  int mark_;
  ExpInfo* infos_;
  int class_;
  int ident_;
  ExpNature kind_;
  int arity_;
  Exp** operands_;
  int special_;
  // Made of constants alone (1) or not (0), once Net::clock has settled an
  // operator node; -1 before.
  signed char constant_;
  int* icoefs_;
  int iconst_;
  Fract* rcoefs_;
  Fract rconst_;
};

// One cell of an expression list; a list is a pointer to its first cell and
// the null list is empty. Lengths are kept up to date lazily so that appends
// and concatenations cost constant time.
class ExpList {
 public:
  explicit ExpList(Exp* e);
  ExpList(Exp* e, ExpList* tail);

  Exp* head() const { return head_; }
  ExpList* tail() const { return tail_; }
  // Null-safe: 0 for the null list.
  int length();
  void uplast();
  // For lists that may be null (called on a null `this` through the static
  // forms below).
  ExpList* append(ExpList* other);
  ExpList* append(Exp* e);
  void concat(ExpList* other);

  static int length(ExpList* list);
  static ExpList* append(ExpList* list, ExpList* other);
  static ExpList* append(ExpList* list, Exp* e);

  int length_;
  ExpList* last_;
  Exp* head_;
  ExpList* tail_;
};

#endif
