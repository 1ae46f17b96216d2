// Minimiser of oc automata: merges the states that behave alike and writes
// one state per class, copying the file's declarations unchanged.
#ifndef OCTOOLS_WENDRAK_H
#define OCTOOLS_WENDRAK_H

#include <memory>
#include <string>
#include <vector>

#include "kettar/args.h"
#include "kettar/symbol_table.h"
#include "octools/oc_file.h"
#include "octools/wendrak_refine.h"

class PtyStream;

class WendrakArgs : public ArgsMng {
 public:
  WendrakArgs(int argc, char** argv);
  ~WendrakArgs() override {}

  const char* infname() const { return input_name; }
  const char* outfname() const { return output_name; }
  int minim_algo() const { return algo; }
  int norm_numbering() const { return norm; }

  void print_usage() const;
  void treat_output_arg();
  void treat_input_arg();
  void set_algo(int value) { algo = value; }
  void set_norm() { norm = 1; }

 private:
  char* input_name;
  char* output_name;
  int algo;
  int norm;
};

// The automaton part of the reader is shared with the converters; the
// minimiser copies the declarations itself while it scans for the automaton.
class Wendrak : public OcFile {
 public:
  explicit Wendrak(WendrakArgs* args);

  // Node and state codes under the current classes.
  int class_code(OcDag* node);
  int seq_code(int x, int y);
  int state_class(OcState* state);

  void minimize_1();
  void minimize_2();
  int split(int k);
  // Algorithm 2's lists must hold every state: prints the lost ones and
  // their count, and ends the run when there is any.
  void check_lost_states();

  // Writes a state's code and returns its number of actions; with
  // renumber, the classes that gotos name are numbered as they are met.
  int print_dag_code(PtyStream* stream, int code, bool renumber = false);
  void print_oc2();
  void print_norm_oc2();
  void print_oc5();

  int nb_classes;
  std::vector<int> class_of;
  std::unique_ptr<SymbolTable> class_codes;
  std::unique_ptr<SymbolTable> node_codes;

 private:
  int read_format_copy();
  void put_char(int c);
  int copy_get_char();
  bool copy_to(const char* keyword);
  void new_tables(int states);
  int class_code_text(int k) const;
  int number_class(int c);

  const char* output_name;
  std::string header;  // the input's text up to the automaton, copied unchanged
  PtyStream* out_stream;
  int new_class_count;
  int step;
  int examined;
  int code_capacity;

 public:
  std::vector<std::vector<OcState*>> class_lists;

 private:
  std::vector<int> new_to_old;
  std::vector<int> old_to_new;
  int numbered;
  std::unique_ptr<ClassRefiner> refiner;
};

// Reads a decimal number at cursor and moves the cursor past it.
int read_code_int(const char*& cursor);

extern Wendrak* CURRENT_WENDRAK;

#endif
