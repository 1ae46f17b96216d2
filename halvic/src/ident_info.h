// The calculator's memory entries, one per defined name.
#ifndef HALVIC_IDENT_INFO_H
#define HALVIC_IDENT_INFO_H

#include <vector>

#include "bdd/gbdd.h"
#include "calc_exp.h"

namespace halvic {

class ArgInfo;
class ConstInfo;
class VarInfo;
class PredefFuncInfo;
class UsrFuncInfo;

class IdentInfo {
 public:
  explicit IdentInfo(int symbol) : symbol_(symbol) {}
  int symbol() const { return symbol_; }
  virtual ConstInfo* is_const() { return nullptr; }
  virtual ArgInfo* is_arg() { return nullptr; }
  virtual VarInfo* is_var() { return nullptr; }
  virtual PredefFuncInfo* is_predef_func() { return nullptr; }
  virtual UsrFuncInfo* is_usr_func() { return nullptr; }

 protected:
  // Entries are destroyed through their own class only.
  ~IdentInfo() = default;

 private:
  int symbol_;
};

// A variable of the diagrams, made from a name evaluated while undefined.
class ArgInfo final : public IdentInfo {
 public:
  ArgInfo(int symbol, GBdd const& literal) : IdentInfo(symbol), diagram(literal) {}
  ArgInfo* is_arg() override { return this; }
  GBdd diagram;
};

class ConstInfo final : public IdentInfo {
 public:
  ConstInfo(int symbol, GBdd const& value) : IdentInfo(symbol), diagram(value) {}
  ConstInfo* is_const() override { return this; }
  GBdd diagram;
};

// A stored value; the null handle when it has none yet.
class VarInfo final : public IdentInfo {
 public:
  VarInfo(int symbol, GBdd const& value) : IdentInfo(symbol), diagram(value) {}
  VarInfo* is_var() override { return this; }
  GBdd diagram;
};

using PredefFunction = GBdd (*)(int count, GBdd* operands);

class PredefFuncInfo final : public IdentInfo {
 public:
  PredefFuncInfo(int symbol, int arity, PredefFunction function)
      : IdentInfo(symbol), arity(arity), function(function) {}
  PredefFuncInfo* is_predef_func() override { return this; }
  int arity;  // -1: any number of operands
  PredefFunction function;
};

class UsrFuncInfo final : public IdentInfo {
 public:
  UsrFuncInfo(int symbol, std::vector<int> formals, CalcExp* body)
      : IdentInfo(symbol), arity(static_cast<int>(formals.size())), formals(std::move(formals)), body(body) {}
  ~UsrFuncInfo() { delete body; }
  UsrFuncInfo(UsrFuncInfo const&) = delete;
  UsrFuncInfo& operator=(UsrFuncInfo const&) = delete;
  UsrFuncInfo* is_usr_func() override { return this; }
  int arity;
  std::vector<int> formals;
  CalcExp* body;
};

}  // namespace halvic

#endif
