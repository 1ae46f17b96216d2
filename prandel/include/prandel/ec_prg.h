// The editable ec program of prandel: expression graph, types, symbol
// records and the program that owns them all.
#ifndef PRANDEL_EC_PRG_H
#define PRANDEL_EC_PRG_H

#include <cstdio>
#include <vector>

#include "kettar/int_list.h"
#include "kettar/pty_stream.h"
#include "kettar/symbol_table.h"

namespace prandel {

// Declares the in-memory model of an ec program: expression nodes, types, and a record for each
// declared symbol, with EcPrg as the owner. A parse or a caller declares symbols through the add_
// methods, builds nodes with get_exp and attaches definitions to records with the define_ methods.
// Names are integers that index the symbol table, and a clock is such an integer too. Nodes,
// records and types point at one another without owning each other, so no such pointer may be used
// once the EcPrg is gone.
enum ExpNature {
  ERROR_n, CONST_n, INPUT_n, ECREF_n, MODELREF_n, PRE_n, CURRENT_n, NOT_n,
  UMINUS_n, INT2REAL_n, REAL2INT_n, LAST_n, INIT_n, ARROW_n, WHEN_n, AND_n,
  OR_n, XOR_n, IMPL_n, EQUAL_n, NEQ_n, GTE_n, GT_n, LTE_n, LT_n, DIV_n,
  MOD_n, MINUS_n, PLUS_n, SLASH_n, TIMES_n, POWER_n, IF_n, TUPLE_n, NOR_n,
  DIESE_n, RCL_n, ICL_n, PROJ_n, CALL_n
};
// Must equal the number of enumerators above: CALL_n has the value 39, so the count is 40. It
// sizes ExpNatureKeys and bounds the lookups in opkey and nodekey.
const int NB_EXP_NATURES = 40;

// Row k belongs to the enumerator of value k; column 0 is the operator text and column 1 the
// enumerator's name. A new kind needs its row at the same position.
extern const char* const ExpNatureKeys[NB_EXP_NATURES][2];
const char* opkey(int kind);
const char* nodekey(int kind);

enum IdentMode { INPUT, OUTPUT, LOCAL, USR_CONST, ASSERT, BOOL_CONST, INT_CONST, REAL_CONST, ENUM_CONST };
enum FuncMode { FUNCTION_MODE = 0, PROCEDURE_MODE = 1 };

// Internal errors: written as formatted, the caller goes on.
void ierror(const char* format, ...) KETTAR_PRINTF(1, 2);

class EcType;
class ExpList;

// One annotation on a node. Cells are chained by falling key, an order that both put_info and
// get_int_info rely on to stop early.
struct ExpInfo {
  int key;
  long value;
  ExpInfo* next;
};

// A node owns its operand array and its annotations but not the operand nodes, because one node
// may be an operand of several others. The constructors store operands unchecked; EcPrg::get_exp
// is the place that refuses null ones.
class Exp {
 public:
  Exp(ExpNature kind, Exp* operand);
  Exp(ExpNature kind, Exp* operand, int special);
  Exp(ExpNature kind, Exp* first, Exp* second);
  Exp(ExpNature kind, Exp* first, Exp* second, Exp* third);
  Exp(ExpNature kind, ExpList* list);
  Exp(ExpNature kind, int ident, EcType* type, int clock);
  ~Exp();
  Exp(const Exp&) = delete;
  Exp& operator=(const Exp&) = delete;

  // Hands out 1, 2, 3 and so on for the whole process, so separate users of put_info do not
  // overwrite each other's values.
  static int take_a_key();
  void put_info(int key, long value);
  // Gives 0 for a key that was never put, so a stored 0 cannot be told from an absent one.
  long get_int_info(int key) const;

  int projection_order() const;
  int function_ident() const;

  ExpNature kind() const { return kind_; }
  int arity() const { return arity_; }
  // There is no range check: i must lie in 0 to arity() - 1, and a leaf has no operands at all.
  Exp* operand(int i) const { return operands_[i]; }
  int ident() const { return ident_; }
  int special() const { return special_; }
  EcType* type() const { return type_; }
  void set_type(EcType* t) { type_ = t; }
  int clock() const { return clock_; }
  void set_clock(int c) { clock_ = c; }

  void print(PtyStream* s, const SymbolTable* st) const;
  void print_def(PtyStream* s, const SymbolTable* st) const;
  void Iprint(PtyStream* s, const SymbolTable* st);
  void Iprint_def(PtyStream* s, const SymbolTable* st);

 private:
  void clear(ExpNature kind, int arity);

  EcType* type_;
  // A symbol, or -1 while no clock has been worked out; EcPrg::clock fills it in on demand.
  int clock_;
  ExpInfo* infos_;
  int ident_;
  ExpNature kind_;
  int arity_;
  Exp** operands_;
  // Its meaning depends on kind_: the member number, counted from 1, for PROJ_n and the function's
  // symbol for CALL_n.
  int special_;
};

extern int Iprint_current_mark;

// A temporary chain for gathering operands. Deleting a cell deletes the cells after it but leaves
// the expressions alone, as the program's heap owns those.
class ExpList {
 public:
  explicit ExpList(Exp* e) : length_(1), head_(e), tail_(nullptr) {}
  ~ExpList() { delete tail_; }
  ExpList(const ExpList&) = delete;
  ExpList& operator=(const ExpList&) = delete;
  // Takes over other, which is then deleted with this list and must not be deleted separately;
  // other may not be null.
  void concat(ExpList* other);
  int length() const { return length_; }
  Exp* head() const { return head_; }
  ExpList* tail() const { return tail_; }

 private:
  int length_;
  Exp* head_;
  ExpList* tail_;
};

class IdentInfo;

// Either a named type, with name_ set and no members, or a tuple, with members_ set and name_ 0.
// The next_ link chains the types of one program and is not followed by the destructor.
class EcType {
 public:
  EcType(int name, EcType* next);             // named type
  EcType(IntList* members, EcType* next);     // tuple type (owns the list)
  ~EcType();
  EcType(const EcType&) = delete;
  EcType& operator=(const EcType&) = delete;

  int is_tuple() const { return tuple_; }
  int is_named() const { return !tuple_; }
  int name() const { return name_; }
  IntList* name_list() const { return members_; }
  EcType* next() const { return next_; }
  // Counts from 1, in step with the projection numbers of PROJ_n, and returns 0 when the type is
  // no tuple or k is out of range.
  int member(int k) const;
  IdentInfo* enum_const(int i) const;
  // Stays 0 for built-in and tuple types; EcPrg::add_usr_type numbers the user's types from 1.
  int extern_index() const { return extern_index_; }
  int enum_size() const { return enum_size_; }
  IntList* usr_consts() const { return usr_consts_; }
  void set_extern(int n) { extern_index_ = n; }
  void set_enum(int n);
  void add_enum_const(int i, IdentInfo* ident);
  void add_usr_const(int symbol) { append_list(usr_consts_, symbol); }

 private:
  int extern_index_;
  IntList* usr_consts_;
  int enum_size_;
  IdentInfo** enum_consts_;
  int tuple_;
  int name_;
  IntList* members_;
  EcType* next_;
};

class FuncInfo;

// Base of what a symbol can stand for. is_function and is_ident act as checked downcasts,
// returning null for the wrong sort, and the virtual destructor is needed because SymbolInfoArray
// deletes records through this type.
class SymbolInfo {
 public:
  explicit SymbolInfo(int symbol) : symbol_(symbol) {}
  virtual ~SymbolInfo() {}
  virtual FuncInfo* is_function() { return nullptr; }
  virtual IdentInfo* is_ident() { return nullptr; }
  int symbol() const { return symbol_; }

 private:
  int symbol_;
};

class IdentInfo : public SymbolInfo {
 public:
  IdentInfo(IdentMode mode, int name, EcType* type, int clock);
  ~IdentInfo() override;
  IdentInfo* is_ident() override { return this; }

  IdentMode ident_mode() const { return mode_; }
  EcType* type() const { return type_; }
  int clock() const { return clock_; }
  // The defining expression, while ec_ref is the leaf used wherever the symbol is mentioned.
  // Inputs and constants have one node for both; an output or local has no definition until
  // define_variable runs; an assertion has a definition but no reference leaf.
  Exp* ec_def() const { return def_; }
  Exp* ec_ref() const { return ref_; }
  IntList* tuple_linked() const { return tuple_link_; }
  int index_in_list() const { return index_; }
  int usr_def_index() const { return value_.index; }
  void set_clock(int c) { clock_ = c; }
  void set_index_in_list(int i) { index_ = i; }
  void set_usr_def_index(int i) { value_.index = i; }
  void set_int_value(int v) { value_.ival = v; }
  void set_real_value(float v) { value_.rval = v; }
  void tuple_link(IntList* list) { tuple_link_ = list; }
  void ec_link(Exp* e);
  void ecref_link(Exp* e);

 private:
  int name_;
  int clock_;
  EcType* type_;
  IdentMode mode_;
  IntList* tuple_link_;  // shared by the members of one tuple equation
  // Setting one member overwrites the others, so read back only the one that suits the mode: ival
  // for integer literals, rval for real ones, index for user and enum constants.
  union { int ival; float rval; int index; } value_;
  Exp* def_;
  Exp* ref_;
  int index_;
};

// Owns the two parameter lists and frees them with the record; the two types stay the property of
// the program.
class FuncInfo : public SymbolInfo {
 public:
  FuncInfo(int name, FuncMode mode, EcType* inputs_type, EcType* outputs_type,
           IntList* inputs, IntList* outputs);
  ~FuncInfo() override;
  FuncInfo* is_function() override { return this; }
  FuncMode mode() const { return mode_; }
  EcType* inputs_type() const { return inputs_type_; }
  EcType* outputs_type() const { return outputs_type_; }
  IntList* inputs() const { return inputs_; }
  IntList* outputs() const { return outputs_; }
  void set_usr_def_index(int i) { usr_def_index_ = i; }
  void print_params(const IntList* params, PtyStream* s, const SymbolTable* st) const;

 private:
  FuncMode mode_;
  int usr_def_index_;
  EcType* inputs_type_;
  EcType* outputs_type_;
  IntList* inputs_;
  IntList* outputs_;
};

// The records by symbol, in chunks that grow on demand.
class SymbolInfoArray {
 public:
  SymbolInfoArray(int size, int first);
  ~SymbolInfoArray();
  SymbolInfoArray(const SymbolInfoArray&) = delete;
  SymbolInfoArray& operator=(const SymbolInfoArray&) = delete;
  // Returns the address of the slot and adds chunks until i fits, so use it to write. The index
  // must not be below first_.
  SymbolInfo** operator[](int i);
  // Never grows the chain: an index past the last chunk, or a negative one, gives null.
  SymbolInfo* at(int i) const;

 private:
  SymbolInfo** slots_;
  int size_;
  SymbolInfoArray* next_;
  // Highest slot handed out by operator[], or -1. The destructor deletes records only up to here,
  // so a record must be stored through operator[].
  int max_used_;
  int first_;
};

// Every node and identifier the program creates, so that it can free them
// and take back what a failed expression parse built.
class ExpHeap {
 public:
  ~ExpHeap();
  void record(Exp* e) { items_.push_back(e); }
  size_t mark() const { return items_.size(); }
  // Deletes the nodes recorded since mark, newest first. Pointers to them held elsewhere become
  // invalid, so the records that refer to them have to go as well.
  void rollback(size_t mark);

 private:
  std::vector<Exp*> items_;
};

// Keeps only the symbols, not the records, which SymbolInfoArray owns. A symbol declared twice
// appears twice.
class SymbolInfoHeap {
 public:
  void record(int symbol) { items_.push_back(symbol); }
  size_t mark() const { return items_.size(); }
  std::vector<int> take_after(size_t mark);
  size_t size() const { return items_.size(); }

 private:
  std::vector<int> items_;
};

// Owns nodes, records, types and symbol lists, but only borrows the symbol table, which must
// outlive it. Symbols passed to the add_ methods are expected to come from that same table.
class EcPrg {
 public:
  explicit EcPrg(SymbolTable* symbols);
  ~EcPrg();
  EcPrg(const EcPrg&) = delete;
  EcPrg& operator=(const EcPrg&) = delete;

  void def_name(int symbol) { name_ = symbol; }
  int name() const { return name_; }
  SymbolTable* symbols() const { return symbols_; }
  const char* symbol(int i) const { return (*symbols_)[i]; }
  int base_clock() const { return base_clock_; }
  EcType* bool_type() const { return bool_type_; }
  EcType* int_type() const { return int_type_; }
  EcType* real_type() const { return real_type_; }
  int nb_inputs() const { return nb_inputs_; }
  int nb_outputs() const { return nb_outputs_; }
  int nb_locals() const { return nb_locals_; }
  int nb_asserts() const { return nb_asserts_; }
  int nb_u_funcs() const { return nb_funcs_; }
  IntList* input_list() const { return inputs_; }
  IntList* output_list() const { return outputs_; }
  IntList* local_list() const { return locals_; }
  IntList* usr_func_list() const { return funcs_; }
  EcType* type(int symbol);
  // The type of an expression, checked and memoised in its nodes; null with
  // the reason in the error text on a mismatch.
  EcType* type(Exp* e);
  // One expression of this program, parsed and type-checked; a failure takes
  // back every node and record the attempt made and returns null.
  Exp* exp_parse(const char* text);
  size_t nb_heap_exps() const { return exp_heap_.mark(); }
  size_t nb_heap_records() const { return symbol_heap_.size(); }
  // Holds the latest message only and is not cleared by a later success, so test the result or
  // error_count() first.
  const char* error_msg() const { return error_text_; }
  // How many messages error() has written; a parse fails when it grows.
  int error_count() const { return error_count_; }

  IdentInfo* get_ident_info(int symbol);
  FuncInfo* get_func_info(int symbol);
  EcType* get_named_type(int symbol);
  EcType* define_named_type(int symbol);
  // Takes over names in every case: the list is either freed or kept inside the new type, so the
  // caller must not touch it afterwards.
  EcType* define_type(IntList* names);
  EcType* define_type(const int* names, int n);

  IdentInfo* add_input(int symbol, EcType* type, int clock);
  IdentInfo* add_output(int symbol, EcType* type, int clock);
  IdentInfo* add_local(int symbol, EcType* type, int clock);
  IdentInfo* add_usr_const(int symbol, EcType* type, int clock);
  EcType* add_usr_type(int symbol);
  // Declares an enumeration. The names are only read, so the list remains the caller's.
  EcType* add_usr_type(int symbol, IntList* names);
  IdentInfo* add_enum_const(int symbol, EcType* type, int clock, int index);
  // Keeps both lists in the function's record, which frees them later; the caller must not free or
  // share them.
  FuncInfo* add_usr_func(int symbol, EcType* inputs_type, EcType* outputs_type,
                         IntList* inputs, IntList* outputs);
  IdentInfo* add_assertion(Exp* e);
  void define_variable(int symbol, Exp* e);
  void define_member_variable(IntList* names, int symbol, Exp* e);
  void define_tuple(IntList* names, Exp* e);

  Exp* get_bool_const(int symbol);
  Exp* get_int_const(int symbol);
  Exp* get_real_const(int symbol);

  Exp* get_exp(ExpNature kind, Exp* e);
  Exp* get_exp(ExpNature kind, Exp* e, int special);
  Exp* get_exp(ExpNature kind, Exp* a, Exp* b);
  Exp* get_exp(ExpNature kind, Exp* a, Exp* b, Exp* c);
  Exp* get_exp(ExpNature kind, ExpList* list);

  int clock(Exp* e);

  void error(const char* format, ...) KETTAR_PRINTF(2, 3);

  // Writers.
  int print_func_decl(int symbol, PtyStream* s);
  int print_func_list(IntList* list, PtyStream* s);
  void print_orl(PtyStream* s);
  void print_node(PtyStream* s, int all_clocked);
  int print_ec();
  void print_exp(Exp* e);

 private:
  IdentInfo* declare(IdentMode mode, int symbol, EcType* type, int clock, ExpNature leaf);
  void install(int symbol, SymbolInfo* record);
  Exp* record(Exp* e);
  Exp* get_const(IdentMode mode, int symbol, EcType* type);
  void print_assert_def(PtyStream* s);
  void print_ident_def(IntList* list, PtyStream* s);
  void print_clocked_ident_list(IntList* list, PtyStream* s, int all_clocked);
  void print_ident_list(IntList* list, PtyStream* s);
  void print_entry(int symbol, PtyStream* s, int clocked);
  void print_user_types(PtyStream* s, const char* end);
  EcType* check(Exp* e);
  int children_to_type(Exp* e, int next);

  EcType* bool_type_;
  EcType* int_type_;
  EcType* real_type_;
  // The symbol of "true", which serves as the clock of literals and of enum constants declared
  // with their type.
  int base_clock_;
  Exp* true_;
  Exp* false_;
  Exp* bottom_;
  Exp* nil_;
  SymbolTable* symbols_;
  int name_;
  SymbolInfoArray* records_;
  IntList* inputs_;
  IntList* outputs_;
  IntList* locals_;
  IntList* asserts_;
  IntList* usr_consts_;
  IntList* funcs_;
  IntList* procs_;
  int nb_inputs_;
  int nb_outputs_;
  int nb_locals_;
  int nb_asserts_;
  int nb_usr_types_;
  int nb_usr_consts_;
  int nb_funcs_;
  int nb_procs_;
  IntList* usr_types_;
  EcType* types_;
  ExpHeap exp_heap_;
  SymbolInfoHeap symbol_heap_;
  std::vector<IntList*> tuple_links_;  // owned; shared by several records
  int error_count_;
  char error_text_[1024];
};

// Parser entries.
int EcParseFile(EcPrg* p, SymbolTable* st, FILE* f);
int EcParse(EcPrg* p, SymbolTable* st, const char* path);
// Returns 0 and sets *result on success; otherwise returns 1 and sets *result to null. The nodes
// belong to p, even those built by an attempt that failed.
int EcExpParseString(EcPrg* p, SymbolTable* st, const char* text, Exp** result);
int EcExpParseFile(EcPrg* p, SymbolTable* st, FILE* f, Exp** result);

// Whether the text reads as one identifier of ec text: a letter or '_', then
// letters, digits and '_', no keyword, no longer than a token may be.
bool is_ec_identifier(const char* text);

}  // namespace prandel

#endif
