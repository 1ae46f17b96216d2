// Identifier records.
#include "kettar/errors.h"
#include "tarvex/decl.h"
#include "tarvex/exp.h"

char const* ident_mode2string(IdentMode mode) {
  switch (mode) {
    case INPUT: return "INPUT";
    case OUTPUT: return "OUTPUT";
    case LOCAL: return "LOCAL";
    case USR_CONST: return "USR_CONST";
    case ASSERT: return "ASSERT";
    case BOOL_CONST: return "BOOL_CONST";
    case INT_CONST: return "INT_CONST";
    case REAL_CONST: return "REAL_CONST";
    case ENUM_CONST: return "ENUM_CONST";
  }
  return "??";
}

IdentInfo::IdentInfo(IdentMode mode, int name, EcType* type, int clock) {
  Init();
  mode_ = mode;
  name_ = name;
  type_ = type;
  clock_ = clock;
}

void IdentInfo::Init() {
  name_ = 0;
  clock_ = 0;
  type_ = nullptr;
  mode_ = INPUT;
  value_.raw = 0;
  definition_ = nullptr;
  reference_ = nullptr;
  index_in_list_ = -1;
}

int IdentInfo::get_int_value() const {
  if (mode_ != INT_CONST)
    IError("Ident::get_int_value: invalid call on ident '%d' (mode '%s')\n", name_,
           ident_mode2string(mode_));
  return value_.int_value;
}

float IdentInfo::get_real_value() const {
  if (mode_ != REAL_CONST)
    IError("Ident::get_real_value: invalid call on ident '%d' (mode '%s')\n", name_,
           ident_mode2string(mode_));
  return value_.real_value;
}

// A definition keeps the clock of its own expression: its root may be a
// leaf that every use of the name shares, and a faster flow is sampled by
// the declaration where the variable is read.
void IdentInfo::ec_link(Exp* e) {
  definition_ = e;
  e->set_type(type_);
}

void IdentInfo::ecref_link(Exp* e) {
  reference_ = e;
  e->set_type(type_);
  e->set_clock(clock_);
}
