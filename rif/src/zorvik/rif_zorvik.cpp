#include "rif_zorvik.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "kettar/errors.h"
#include "kettar/symbol_table.h"
#include "rif/rif_reader.h"
#include "tarvex/decl.h"
#include "zorvik_args.h"

RifZorvik::RifZorvik(ZorvikArgs* args)
    : Zorvik(args->infname(), new SymbolTable()),
      args_(args),
      reactive_(args->reactive() || args->make_rif() || !isatty(0)),
      reader_(nullptr),
      failed_(0) {
  // An empty file loads as a program without inputs, which would step forever.
  if (name() == 0) Error("no node in '%s'", args->infname());
  if (args_->make_rif()) {
    printf("#inputs");
    for (int i = 0; i < nb_outputs(); ++i) printf(" %s:%s", symbol(output_ident(i)), symbol(output_type(i)));
    printf("\n");
    flush_output();
  }
  reader_ = new RifReader();
  // Only resets are pragmas here; "#step", "#inputs" and the rest are
  // comments, so the output of another run reads as plain values.
  reader_->accept_reset();
  run();
}

// Output is written once per step and before every read, so a partner at
// the other end of a pipe, or a person at a terminal, has seen every value
// before it must answer.
void RifZorvik::run() {
  run_steps();
  flush_output();
}

void RifZorvik::run_steps() {
  int step = 0;
  for (;;) {
    ++step;
    prompt("#step %d\n", step);
    int answer = read_inputs();
    if (answer == QUIT) return;
    if (answer == GO_ON) {
      init_step();
      for (int i = 0; i < nb_assertions() && answer == GO_ON; ++i) answer = check_assert(i);
      for (int i = 0; i < nb_outputs() && answer == GO_ON; ++i) answer = write_output(i);
      if (answer == QUIT) return;
      if (answer == ABORT) {
        // The same step is prompted and read again.
        abort_step();
        --step;
        continue;
      }
      prompt("\n");
      flush_output();
      end_step();
      continue;
    }
    reset_history();
    if (args_->make_rif()) {
      printf("#reset\n");
    } else {
      put_value("#reset\n");
    }
    step = 0;
  }
}

void RifZorvik::prompt(char const* format, ...) {
  if (reactive_) return;
  va_list args;
  va_start(args, format);
  vprintf(format, args);
  va_end(args);
}

void RifZorvik::put_value(char const* format, ...) {
  va_list args;
  va_start(args, format);
  vprintf(format, args);
  va_end(args);
  putchar(reactive_ ? '\n' : ' ');
}

// Output that cannot be written must not end as a successful run; with a
// program without inputs the loop would otherwise never stop.
void RifZorvik::flush_output() {
  if (fflush(stdout) != 0 || ferror(stdout)) Error("can't write on the standard output");
}

int RifZorvik::read_inputs() {
  for (int i = 0; i < nb_inputs(); ++i) {
    for (;;) {
      prompt("# %s (%s) : ", symbol(input_ident(i)), symbol(input_type(i)));
      flush_output();
      int token = reader_->next_token();
      if (token == RIF_EOF) return QUIT;
      if (token == RIF_RESET) return RESET;
      if (token == RIF_VALUE) {
        if (convert_input(i, reader_->text())) break;
        // Not a value of the input's type: the same input is read again. A
        // pipe gets no prompt, so it is told why the stream goes out of step.
        if (reactive_) report_dropped(i, reader_->text());
        continue;
      }
      report_error(reader_->error_text());
      if (reactive_) {
        failed_ = 1;
        return QUIT;
      }
    }
  }
  return GO_ON;
}

// 1 when the text gave the input a value ("?" keeps the one it has).
int RifZorvik::convert_input(int i, char const* text) {
  EvalItem* item = input_items[i];
  if (RifReader::is_question_mark(text)) {
    // An extern input has no value before its first one: nothing to keep.
    return item->type() != EI_EXTERN || *input_extern_loc(i) != nullptr;
  }
  switch (item->type()) {
    case EI_BOOL: {
      int value;
      if (!RifReader::get_bool(text, &value)) return 0;
      *input_bool_loc(i) = value;
      return 1;
    }
    case EI_INT: {
      std::int64_t value;
      if (!RifReader::get_int(text, &value)) return 0;
      if (value < INT32_MIN || value > INT32_MAX) return 0;  // no silent wrap-around
      *input_int_loc(i) = static_cast<int>(value);
      return 1;
    }
    case EI_DOUBLE: {
      double value;
      if (!RifReader::get_real(text, &value)) return 0;
      *input_double_loc(i) = value;
      return 1;
    }
    default:
      return read_extern(i, text);
  }
}

// An extern value is the name of a declared constant of the input's type;
// the cell gets the table's own string, which the extern items compare by
// identity.
int RifZorvik::read_extern(int i, char const* text) {
  int name = symbols()->find("%s", text);
  if (name == 0) return 0;
  IdentInfo* ident = get_ident_info(name);
  if (!ident) return 0;
  if (ident->ident_mode() != USR_CONST && ident->ident_mode() != ENUM_CONST) return 0;
  if (ident->type() != type(input(i))) return 0;
  *input_extern_loc(i) = symbol(name);
  return 1;
}

// A pending prompt goes out first, so that a terminal shows the message
// after the question it answers.
void RifZorvik::report_error(char const* message) {
  fflush(stdout);
  fprintf(stderr, "#ERROR: %s\n", message);
}

void RifZorvik::report_dropped(int i, char const* text) {
  fflush(stdout);
  fprintf(stderr, "#WARNING: dropped '%s', not a value of input %s (%s)\n", text, symbol(input_ident(i)),
          symbol(input_type(i)));
}

int RifZorvik::error_answer(int interactive_answer) {
  if (!reactive_) return interactive_answer;
  failed_ = 1;
  return QUIT;
}

// Evaluated through the interpreter, which runs a step that keeps to the
// order of the assertions and outputs down its item array.
int RifZorvik::check_assert(int i) {
  switch (eval_assert(i)) {
    case ZORVIK_ABSENT:
    case ZORVIK_ASSERT_HOLDS:
      return GO_ON;
    case ZORVIK_NIL:
      report_error("Assertion takes on nil");
      return error_answer(ABORT);
    default:
      report_error("Assertion takes on false");
      return error_answer(ABORT);
  }
}

int RifZorvik::write_output(int i) {
  int code = eval_output(i);
  EvalItem* item = output_items[i];
  char const* name = symbol(output_ident(i));
  if (code == ZORVIK_ABSENT) {
    prompt("%s = ", name);
    put_value(" ?");
    return GO_ON;
  }
  if (code != ZORVIK_DEFINED) {
    report_error("Output takes on nil");
    return error_answer(ABORT);
  }
  prompt("%s = ", name);
  switch (item->type()) {
    case EI_BOOL:
      put_value(" %c", item->bool_value() ? 't' : 'f');
      break;
    case EI_INT:
      put_value(" %d", item->int_value());
      break;
    case EI_DOUBLE:
      put_value(" %lf", item->double_value());
      break;
    default:
      put_value(" %s", item->extern_value());
      break;
  }
  return GO_ON;
}
