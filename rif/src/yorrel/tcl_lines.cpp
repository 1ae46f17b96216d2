/*
 * Renders one RIF token as a line of Tcl commands that set RifToken and, where the token carries
 * data, a second variable. tcl_line picks the form from the token kind, and texts taken from the
 * stream go through the quoting helpers before they join a command. End of input and errors set
 * the flag that stops the caller's loop.
 */
#include "tcl_lines.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "rif/rif_reader.h"
#include "tcl_quote.h"

namespace {

std::string format(char const* fmt, ...) __attribute__((format(printf, 1, 2)));

std::string format(char const* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list again;
  va_copy(again, args);
  // The first pass only measures, and uses up args, so the second needs its own copy.
  int size = std::vsnprintf(nullptr, 0, fmt, args);
  va_end(args);
  std::string out(size > 0 ? size : 0, '\0');
  if (size > 0) std::vsnprintf(&out[0], size + 1, fmt, again);
  va_end(again);
  return out;
}

std::string value_line(char const* text) {
  // The unset drops members left by the previous value, and catch covers the first time, when
  // there is no array yet. "1" then sets bool, int and real (1.000000), "1.5" only real.
  std::string line = "set RifToken VALUE ; catch { unset RifValue } ; ";
  int boolean;
  std::int64_t integer;
  double real;
  if (RifReader::get_bool(text, &boolean)) line += format("set RifValue(bool) %d ; ", boolean);
  if (RifReader::get_int(text, &integer)) line += format("set RifValue(int) %" PRId64 " ; ", integer);
  if (RifReader::get_real(text, &real)) line += format("set RifValue(real) \"%f\"", real);
  return line + "\n";
}

std::string inputs_line(RifReader const& reader) {
  std::vector<std::string> inputs;
  // Inputs x:int and y without a type give {{x int} {y ""}}.
  for (int i = 0; i < reader.nb_inputs(); ++i) {
    std::string name = tcl_list_element(reader.input_name(i));
    std::string type = tcl_list_element(reader.input_type(i));
    inputs.push_back(tcl_braced_word(tcl_list({name, type})));
  }
  return "set RifToken INPUTS ; set RifInputs " + tcl_braced_word(tcl_list(inputs)) + "\n";
}

}  // namespace

TclLine tcl_error_line(char const* message) {
  return {"set RifToken ERROR; set RifError " + tcl_quoted_word(message) + " ", true};
}

TclLine tcl_line(RifReader const& reader, int rif_kind) {
  switch (rif_kind) {
    case RIF_EOF:
      return {"set RifToken EOF\n", true};
    case RIF_VALUE:
      return {value_line(reader.text()), false};
    case RIF_PROGRAM:
      return {"set RifToken PROGRAM ; set RifProgram " + tcl_quoted_word(reader.program_name()) + " \n", false};
    case RIF_RESET:
      return {"set RifToken RESET \n", false};
    case RIF_INPUTS:
      return {inputs_line(reader), false};
    case RIF_ERROR:
      return tcl_error_line(reader.error_text());
    default:
      // Token names are fixed identifiers, so they need no Tcl quoting.
      return {format("set RifToken ERROR; set RifError \"internal error, unexpected '%s'\" ",
                     RifReader::token_name(rif_kind)),
              true};
  }
}
