// Type objects; interning is the network's.
#include "kettar/errors.h"
#include "kettar/int_list.h"
#include "tarvex/decl.h"

EcType::EcType(int name, EcType* next)
    : extern_index_(0), usr_consts_(nullptr), enum_size_(0), enum_consts_(nullptr), tuple_(0),
      next_(next) {
  u_.name = name;
}

EcType::EcType(IntList* names, EcType* next)
    : extern_index_(0), usr_consts_(nullptr), enum_size_(0), enum_consts_(nullptr), tuple_(1),
      next_(next) {
  u_.names = names;
}

EcType::EcType(int* names, int n, EcType* next)
    : extern_index_(0), usr_consts_(nullptr), enum_size_(0), enum_consts_(nullptr), tuple_(1),
      next_(next) {
  u_.names = n > 0 ? new IntList(names, n) : nullptr;
}

int EcType::nb_members() const { return tuple_ ? IntList::length(u_.names) : 0; }

void EcType::set_enum(int n) {
  enum_size_ = n;
  enum_consts_ = new IdentInfo*[n > 0 ? n : 1]();
}

void EcType::add_usr_const(int symbol) { usr_consts_builder_.append(usr_consts_, symbol); }

int EcType::member(int k) const {
  if (!tuple_) IError("file net\n EcType::member() called on non tuple type\n");
  int symbol = 0;
  // A projection past the last member comes from a tuple equation with more
  // names than the called procedure has results.
  if (k < 1 || IntList::extract(u_.names, k - 1, &symbol))
    Error("tuple type of %d members has no member %d\n", nb_members(), k);
  return symbol;
}
