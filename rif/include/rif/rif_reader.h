#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "rif/bla_reader.h"
#include "rif/bla_string_table.h"

// token_name indexes its table by these values, so a new kind needs its name at the same position
// there.
enum RifTokenKind {
  RIF_EOF = 0,
  RIF_VALUE = 1,
  RIF_ERROR = 2,
  RIF_PROGRAM = 3,
  RIF_RESET = 4,
  RIF_STEP = 5,
  RIF_INPUTS = 6,
  RIF_OUTPUTS = 7,
  RIF_BEGIN_OUTS = 8,
  RIF_END_OUTS = 9,
};

// Reads a RIF stream: values, and the pragmas that the client accepted
// (program, reset, step, inputs, outputs, outs); other pragmas are comments.
class RifReader : public BlaReader {
public:
  static constexpr int ERROR_SIZE = 1024;

  RifReader();                          // reads the standard input
  explicit RifReader(FILE* stream);
  explicit RifReader(CharSource source);

  void accept_reset();
  void accept_program();
  void accept_step();
  void accept_inputs();
  void accept_outputs();
  void accept_outs();

  int next_token();

  // For a value this points into the reader's own buffer, which the next token overwrites.
  char const* text() const { return token_text(); }
  char const* error_text() const { return error_; }
  char const* program_name() const { return program_name_; }
  int step_number() const { return step_number_; }

  int nb_inputs() const { return static_cast<int>(inputs_.names.size()); }
  char const* input_name(int i) const { return inputs_.name(i); }
  char const* input_type(int i) const { return inputs_.type(i); }
  int nb_outputs() const { return static_cast<int>(outputs_.names.size()); }
  char const* output_name(int i) const { return outputs_.name(i); }
  char const* output_type(int i) const { return outputs_.type(i); }

  char const* full_version() const { return full_version_; }
  static char const* rif_version() { return "0"; }
  static char const* token_name(int kind);

  // Value readers: 1 when the text is a value of the type (stored), else 0
  // (nothing stored).
  static int get_bool(char const* text, int* value);
  static int get_int(char const* text, std::int64_t* value);
  static int get_real(char const* text, double* value);
  static int is_bool(char const* text);
  static int is_int(char const* text);
  static int is_real(char const* text);
  static int is_question_mark(char const* text);

private:
  struct Declarations {
    std::vector<char const*> names;
    std::vector<char const*> types;  // null where no type was given
    char const* name(int i) const;
    char const* type(int i) const;
  };

  void init();
  int read_program();
  int read_reset();
  int read_step();
  int read_declarations(char const* pragma, Declarations* list, char const* message);
  bool is_end_of(int bla_kind, char const* pragma) const;
  int bad_pragma(int bla_kind, char const* pragma, char const* message);
  int error(char const* format, char const* argument);

  char full_version_[16];
  char error_[ERROR_SIZE];
  char const* program_pragma_;
  char const* reset_pragma_;
  char const* step_pragma_;
  char const* inputs_pragma_;
  char const* outputs_pragma_;
  char const* outs_pragma_;
  char const* program_name_;
  int step_number_;
  // Owns the characters behind program_name_ and both declaration lists, which hold bare pointers.
  BlaStringTable names_;
  Declarations inputs_;
  Declarations outputs_;
};
