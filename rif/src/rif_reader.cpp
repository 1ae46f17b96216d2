#include "rif/rif_reader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

RifReader::RifReader() : BlaReader() { init(); }

RifReader::RifReader(FILE* stream) : BlaReader(stream) { init(); }

RifReader::RifReader(CharSource source) : BlaReader(source) { init(); }

void RifReader::init() {
  std::snprintf(full_version_, sizeof full_version_, "%s.%s", BlaReader::version(), rif_version());
  error_[0] = '\0';
  program_pragma_ = reset_pragma_ = step_pragma_ = nullptr;
  inputs_pragma_ = outputs_pragma_ = outs_pragma_ = nullptr;
  program_name_ = nullptr;
  step_number_ = -1;
}

void RifReader::accept_reset() { reset_pragma_ = add_pragma("reset"); }
void RifReader::accept_program() { program_pragma_ = add_pragma("program"); }
void RifReader::accept_step() { step_pragma_ = add_pragma("step"); }
void RifReader::accept_inputs() { inputs_pragma_ = add_pragma("inputs"); }
void RifReader::accept_outputs() { outputs_pragma_ = add_pragma("outputs"); }
void RifReader::accept_outs() { outs_pragma_ = add_pragma("outs"); }

// An index out of range, negative included, gives null rather than a read outside the vector.
char const* RifReader::Declarations::name(int i) const {
  return i >= 0 && i < static_cast<int>(names.size()) ? names[i] : nullptr;
}

char const* RifReader::Declarations::type(int i) const {
  return i >= 0 && i < static_cast<int>(types.size()) ? types[i] : nullptr;
}

char const* RifReader::token_name(int kind) {
  static char const* const names[] = {"RIF_EOF",    "RIF_VALUE",  "RIF_ERROR",   "RIF_PROGRAM",    "RIF_RESET",
                                      "RIF_STEP",   "RIF_INPUTS", "RIF_OUTPUTS", "RIF_BEGIN_OUTS", "RIF_END_OUTS"};
  if (kind < 0 || kind > RIF_END_OUTS) return "RIF_UNKNOWN";
  return names[kind];
}

int RifReader::error(char const* format, char const* argument) {
  // Cut to the buffer: a long pragma name must not overflow the message.
  std::snprintf(error_, ERROR_SIZE, format, argument);
  return RIF_ERROR;
}

int RifReader::next_token() {
  int kind = BlaReader::next_token();
  switch (kind) {
    case BLA_EOF:
      return RIF_EOF;
    case BLA_INT:
    case BLA_FLOAT:
    case BLA_STRING:
      return RIF_VALUE;
    case BLA_PRAGMA: {
      char const* pragma = current_pragma();
      if (pragma == program_pragma_) return read_program();
      if (pragma == reset_pragma_) return read_reset();
      if (pragma == step_pragma_) return read_step();
      if (pragma == inputs_pragma_) return read_declarations(inputs_pragma_, &inputs_, "bad inputs pragma");
      if (pragma == outputs_pragma_) return read_declarations(outputs_pragma_, &outputs_, "bad outputs pragma");
      if (pragma == outs_pragma_) return RIF_BEGIN_OUTS;
      return error("RifReader internal error: unexpected pragma \"%s\"", pragma);
    }
    case BLA_END_PRAGMA:
      if (outs_pragma_ && current_pragma() == outs_pragma_) return RIF_END_OUTS;
      return error("RifReader internal error: unexpected end of pragma \"%s\"",
                   current_pragma() ? current_pragma() : "");
    default:
      // The message is passed as an argument, so a percent sign in it is not taken for a format.
      return error("%s", token_text());
  }
}

bool RifReader::is_end_of(int bla_kind, char const* pragma) const {
  return bla_kind == BLA_END_PRAGMA && current_pragma() == pragma;
}

// Drops the rest of a malformed pragma, the token in hand included.
int RifReader::bad_pragma(int bla_kind, char const* pragma, char const* message) {
  while (bla_kind != BLA_EOF && !is_end_of(bla_kind, pragma)) bla_kind = BlaReader::next_token();
  return error("%s", message);
}

int RifReader::read_program() {
  int kind = BlaReader::next_token();
  if (kind != BLA_STRING) return bad_pragma(kind, program_pragma_, "bad program pragma");
  // Stored before the next read, which overwrites the token buffer.
  char const* name = names_.add(token_text());
  kind = BlaReader::next_token();
  if (!is_end_of(kind, program_pragma_)) return bad_pragma(kind, program_pragma_, "bad program pragma");
  program_name_ = name;
  return RIF_PROGRAM;
}

int RifReader::read_reset() {
  int kind = BlaReader::next_token();
  if (!is_end_of(kind, reset_pragma_)) return bad_pragma(kind, reset_pragma_, "bad reset pragma");
  return RIF_RESET;
}

int RifReader::read_step() {
  int kind = BlaReader::next_token();
  if (kind != BLA_INT) return bad_pragma(kind, step_pragma_, "bad step pragma");
  // A number outside the range of a step number is refused rather than
  // wrapped into some other step.
  errno = 0;
  // Also converted before the next read. For 3000000000, a 64-bit long holds the number and the
  // INT_MAX test refuses it; a 32-bit long overflows and errno tells.
  long number = std::strtol(token_text(), nullptr, 10);
  bool in_range = errno == 0 && number >= INT_MIN && number <= INT_MAX;
  kind = BlaReader::next_token();
  if (!in_range || !is_end_of(kind, step_pragma_)) return bad_pragma(kind, step_pragma_, "bad step pragma");
  step_number_ = static_cast<int>(number);
  return RIF_STEP;
}

int RifReader::read_declarations(char const* pragma, Declarations* list, char const* message) {
  Declarations read;
  int kind = BlaReader::next_token();
  while (kind == BLA_STRING) {
    char const* name = names_.add(token_text());
    char const* type = nullptr;
    kind = BlaReader::next_token();
    // Without a colon the token in hand is already the next name or the end, so the loop goes on
    // without another read.
    if (kind == BLA_STRING && std::strcmp(token_text(), ":") == 0) {
      kind = BlaReader::next_token();
      if (kind != BLA_STRING) return bad_pragma(kind, pragma, message);
      type = names_.add(token_text());
      kind = BlaReader::next_token();
    }
    // Pushed in pairs, a null type included, so that one index means the same declaration in both
    // vectors.
    read.names.push_back(name);
    read.types.push_back(type);
  }
  if (!is_end_of(kind, pragma)) return bad_pragma(kind, pragma, message);
  *list = std::move(read);
  return list == &inputs_ ? RIF_INPUTS : RIF_OUTPUTS;
}

int RifReader::get_bool(char const* text, int* value) {
  // The second character is looked at only once the first is known not to be the terminator.
  // Longer words such as "true" are refused.
  if (!text || text[0] == '\0' || text[1] != '\0') return 0;
  switch (text[0]) {
    case 't':
    case 'T':
    case '1':
      *value = 1;
      return 1;
    case 'f':
    case 'F':
    case '0':
      *value = 0;
      return 1;
    default:
      return 0;
  }
}

// strtoll leaves end at the first character it cannot use: the terminator for "12", which is
// accepted, but the dot for "1.5", which is refused with value untouched. The fixed base reads
// "010" as ten.
int RifReader::get_int(char const* text, std::int64_t* value) {
  if (!text) return 0;
  char* end = nullptr;
  long long number = std::strtoll(text, &end, 10);
  if (*end != '\0') return 0;
  *value = static_cast<std::int64_t>(number);
  return 1;
}

// Whole numbers pass too: "12" gives 12.0, so one text can be both an integer and a real.
int RifReader::get_real(char const* text, double* value) {
  if (!text) return 0;
  char* end = nullptr;
  double number = std::strtod(text, &end);
  if (*end != '\0') return 0;
  *value = number;
  return 1;
}

int RifReader::is_bool(char const* text) {
  int value;
  return get_bool(text, &value);
}

int RifReader::is_int(char const* text) {
  std::int64_t value;
  return get_int(text, &value);
}

int RifReader::is_real(char const* text) {
  double value;
  return get_real(text, &value);
}

int RifReader::is_question_mark(char const* text) { return text && std::strcmp(text, "?") == 0; }
