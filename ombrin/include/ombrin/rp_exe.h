// The one interface through which the simulator drives a reactive program,
// whatever its form. Value cells stay valid as long as the executor lives.
#ifndef OMBRIN_RP_EXE_H
#define OMBRIN_RP_EXE_H

class RPExe {
 public:
  virtual ~RPExe() {}
  virtual char const* name();
  virtual int nb_inputs();
  virtual char const* input_ident(int i);
  virtual char const* input_type(int i);
  virtual int nb_outputs();
  virtual char const* output_ident(int i);
  virtual char const* output_type(int i);
  virtual void* input_loc(int i);
  virtual void* output_loc(int i);
  virtual int step();
  virtual int output_status(int i);
  virtual void reset_history();
  virtual int nb_assertions() { return 0; }
  virtual int assert_status(int i);
  virtual int nb_locals() { return 0; }
  virtual char const* local_ident(int) { return nullptr; }
  virtual char const* local_type(int) { return nullptr; }
  virtual void* local_loc(int) { return nullptr; }
  virtual int local_status(int) { return 2; }
  virtual int allows_eval_outputs() { return 0; }
  virtual int eval_outputs();
  virtual void init_step();
  virtual void end_step();

  // Writes msg unchanged on the standard error stream and exits with 1.
  [[noreturn]] static void Error(char const* msg);
};

#endif
