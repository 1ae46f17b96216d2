// Executor of programs compiled into a .dro shared object, read through the
// object's descriptor "dro_desc".
#ifndef OMBRIN_DRO_LOAD_H
#define OMBRIN_DRO_LOAD_H

#include "ombrin/rp_exe.h"

// loc is the address of the variable itself; it is untyped, so whoever uses it must go by type.
struct DroVar {
  char const* ident;
  char const* type;
  void* loc;
};

// Filled in by the shared object and read as plain memory, so the order and types of the fields
// must match those the object was built with.
struct DroDesc {
  char const* version;
  char const* name;
  int nb_inputs;
  DroVar* inputs;
  int nb_outputs;
  DroVar* outputs;
  int (*step)();
  void (*reset)();
  void (*init)();
};

// Forwards each query to the descriptor without a check. desc is null at first, so load must have
// returned null before any other method is called, and indexes must stay below nb_inputs or
// nb_outputs.
class DROLoad : public RPExe {
 public:
  DROLoad() {}
  // Null on success, else the reason.
  char const* load(char const* path);

  char const* name() override { return desc->name; }
  int nb_inputs() override { return desc->nb_inputs; }
  char const* input_ident(int i) override { return desc->inputs[i].ident; }
  char const* input_type(int i) override { return desc->inputs[i].type; }
  int nb_outputs() override { return desc->nb_outputs; }
  char const* output_ident(int i) override { return desc->outputs[i].ident; }
  char const* output_type(int i) override { return desc->outputs[i].type; }
  void* input_loc(int i) override { return desc->inputs[i].loc; }
  void* output_loc(int i) override { return desc->outputs[i].loc; }
  int step() override { return desc->step(); }
  int output_status(int) override { return 0; }
  void reset_history() override { desc->reset(); }

 private:
  void* handle = nullptr;
  DroDesc* desc = nullptr;
};

#endif
