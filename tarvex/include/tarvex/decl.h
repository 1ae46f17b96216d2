// Declaration records of a network: identifiers, functions, interned types,
// and the symbol-indexed array through which they are reached.
#ifndef TARVEX_DECL_H
#define TARVEX_DECL_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tarvex/counted_list_builder.h"

class Exp;
class IntList;
class PtyStream;
class SymbolTable;
class EcType;

enum IdentMode : int32_t {
  INPUT = 0,
  OUTPUT = 1,
  LOCAL = 2,
  USR_CONST = 3,
  ASSERT = 4,
  BOOL_CONST = 5,
  INT_CONST = 6,
  REAL_CONST = 7,
  ENUM_CONST = 8
};

// "INPUT" ... "ENUM_CONST", "??" for any other value.
char const* ident_mode2string(IdentMode mode);

class IdentInfo {
 public:
  IdentInfo(IdentMode mode, int name, EcType* type, int clock);
  void Init();

  int name() const { return name_; }
  int clock() const { return clock_; }
  EcType* type() const { return type_; }
  IdentMode ident_mode() const { return mode_; }
  Exp* ec_def() const { return definition_; }
  Exp* ec_ref() const { return reference_; }
  IntList* tuple_linked() const { return value_.tuple; }
  int get_usr_def_index() const { return value_.usr_def_index; }
  int index_in_list() const { return index_in_list_; }
  // Checked: internal error unless the mode is INT_CONST / REAL_CONST.
  int get_int_value() const;
  float get_real_value() const;

  void set_clock(int clock) { clock_ = clock; }
  void set_index_in_list(int index) { index_in_list_ = index; }
  void set_usr_def_index(int index) { value_.usr_def_index = index; }
  void set_int_value(int v) { value_.int_value = v; }
  void set_real_value(float v) { value_.real_value = v; }
  void tuple_link(IntList* names) { value_.tuple = names; }

  // Definition / reference; the node takes the identifier's type and clock.
  void ec_link(Exp* e);
  void ecref_link(Exp* e);

 private:
  int name_;
  int clock_;
  EcType* type_;
  IdentMode mode_;
  // One slot shared by the four uses of the value.
  union Value {
    intptr_t raw;
    int int_value;
    float real_value;
    int usr_def_index;
    IntList* tuple;
  } value_;
  Exp* definition_;
  Exp* reference_;
  int index_in_list_;
};

enum FuncMode : int32_t { FUNCTION_MODE = 0, PROCEDURE_MODE = 1 };

class FuncInfo {
 public:
  FuncInfo(FuncMode mode, int unsafe, EcType* inputs_type, EcType* outputs_type,
           IntList* inputs, IntList* outputs);

  FuncMode mode() const { return mode_; }
  int is_proc() const { return mode_ == PROCEDURE_MODE ? 1 : 0; }
  int is_unsafe() const { return unsafe_; }
  EcType* inputs_type() const { return inputs_type_; }
  EcType* outputs_type() const { return outputs_type_; }
  // Name and type symbols alternately, one pair per parameter.
  IntList* inputs() const { return inputs_; }
  IntList* outputs() const { return outputs_; }
  int get_usr_def_index() const { return usr_def_index_; }
  void set_usr_def_index(int index) { usr_def_index_ = index; }

  // "name : type" pairs separated by "; ".
  static void print_params(IntList* params, SymbolTable* symbols, PtyStream* out);
  void print_inputs(SymbolTable* symbols, PtyStream* out);
  void print_outputs(SymbolTable* symbols, PtyStream* out);

 private:
  FuncMode mode_;
  int unsafe_;
  int usr_def_index_;
  EcType* inputs_type_;
  EcType* outputs_type_;
  IntList* inputs_;
  IntList* outputs_;
};

// A type, interned by its network and compared by address. A tuple type's
// members are type names, not types.
class EcType {
 public:
  EcType(int name, EcType* next);
  EcType(IntList* names, EcType* next);  // linked, not copied
  EcType(int* names, int n, EcType* next);

  // The name symbol of a named type (meaningless for a tuple type).
  int name() const { return tuple_ ? 0 : u_.name; }
  // The member type names of a tuple type.
  IntList* name_list() const { return tuple_ ? u_.names : nullptr; }
  IntList* names() const { return name_list(); }
  EcType* next() const { return next_; }
  int is_tuple() const { return tuple_; }
  // Nonzero for every type declared in a type section, enumerated included.
  int is_extern() const { return extern_index_; }
  int extern_index() const { return extern_index_; }
  IntList* usr_consts() const {
    usr_consts_builder_.settle();
    return usr_consts_;
  }
  int enum_size() const { return enum_size_; }
  IdentInfo* enum_const(int index) const { return enum_consts_[index]; }
  // Number of members of a tuple type (0 for a named type).
  int nb_members() const;

  void set_extern(int number) { extern_index_ = number; }
  void set_enum(int n);
  void add_enum_const(int index, IdentInfo* info) { enum_consts_[index] = info; }
  void add_usr_const(int symbol);

  // Symbol of the k-th member type name (k from 1) of a tuple type.
  int member(int k) const;

 private:
  int extern_index_;
  IntList* usr_consts_;
  int enum_size_;
  IdentInfo** enum_consts_;
  int tuple_;
  union {
    int name;
    IntList* names;
  } u_;
  EcType* next_;
  CountedListBuilder usr_consts_builder_;  // constant-time add_usr_const
};

// Symbol-indexed record slots, growing by chained chunks that never move.
// The chunks of a chain also share a directory in chain order, so that a
// slot is found in one step instead of a walk along the chain.
class SymbolInfoArray {
 public:
  SymbolInfoArray(int size, int first);
  ~SymbolInfoArray();
  SymbolInfoArray(SymbolInfoArray const&) = delete;
  SymbolInfoArray& operator=(SymbolInfoArray const&) = delete;

  void*& operator[](int i);
  // The record of slot i, null when none; never grows the array.
  void* get(int i) const;
  int size() const;
  int first() const { return first_; }
  SymbolInfoArray* next_chunk() const { return next_; }

 private:
  SymbolInfoArray(int size, int first, std::vector<SymbolInfoArray*>* chunks);
  // The chunk holding slot i of this chunk and its successors, made with
  // those before it when missing; i is at least the chunk size.
  SymbolInfoArray* chunk_for(int i);

  void** slots_;
  int chunk_size_;
  SymbolInfoArray* next_;
  int highest_used_;
  int first_;
  std::vector<SymbolInfoArray*>* chunks_;  // owned by the first chunk
  size_t position_;                        // of this chunk in chunks_
};

#endif
