/*
 * Builds the text of a transition label from three signal sets and nine formats. Each set_ method
 * replaces all nine formats at once, so the effect of an earlier hide_ call is lost. mklabel
 * gathers inputs and outputs in separate strings, then joins them around the separator and shifts
 * the recorded starts to fit the final text.
 */
#include "octools/label_mng.h"

#include <cstdarg>
#include <cstdio>

#include "brannick/var_set.h"
#include "kettar/errors.h"
#include "octools/oc_file.h"

namespace {

// The formats are the program's own texts; the signal name is only ever an
// argument.
void append_format(std::string& out, const char* format, const char* name) {
  // This call only measures; the second one writes, with a byte more for the closing null that
  // resize then drops. An empty format measures 0 and adds nothing.
  int length = snprintf(nullptr, 0, format, name);
  if (length <= 0) return;
  std::string piece(static_cast<size_t>(length) + 1, '\0');
  snprintf(&piece[0], piece.size(), format, name);
  piece.resize(static_cast<size_t>(length));
  out += piece;
}

}  // namespace

LabelMng::LabelMng() { set_default_fmt(); }

void LabelMng::set_default_fmt() {
  in_begin = "";
  in_end = "";
  in_sep = "";
  in_1 = "+%s";
  in_0 = "-%s";
  in_tilde = "~%s";
  out_1 = "!%s";
  out_0 = "";
  in_out_sep = "/";
}

void LabelMng::set_bool_func_fmt() {
  in_begin = "";
  in_end = "";
  in_sep = "";
  // Without %s the formats give one character per signal: inputs present, absent and untested,
  // then an output not emitted, make "10~/0".
  in_1 = "1";
  in_0 = "0";
  in_tilde = "~";
  out_1 = "1";
  out_0 = "0";
  in_out_sep = "/";
}

void LabelMng::set_aut_fmt() {
  in_begin = "[";
  in_end = "]";
  in_sep = " /\\ ";
  in_1 = "%s";
  in_0 = "~%s";
  in_tilde = "";
  out_1 = " %s:=true";
  out_0 = " %s:=false";
  in_out_sep = " ";
}

const char* LabelMng::mklabel(int nb_signals, OcSig** signals, const VarSet& pos, const VarSet& neg,
                              const VarSet& outs) {
  std::string inputs;
  std::string outputs;
  std::vector<size_t> input_starts;
  std::vector<size_t> output_starts;
  for (int i = 0; i < nb_signals; ++i) {
    OcSig* sig = signals[i];
    int element = i + 1;
    if (sig->is_input()) {
      if (pos.member(element)) {
        if (!inputs.empty()) append_format(inputs, in_sep, "");
        input_starts.push_back(inputs.size());
        append_format(inputs, in_1, sig->sig_name());
      } else if (neg.member(element)) {
        if (!inputs.empty()) append_format(inputs, in_sep, "");
        input_starts.push_back(inputs.size());
        append_format(inputs, in_0, sig->sig_name());
      } else {
        // An untested input gets no in_sep and may add no text, but its start is recorded all the
        // same, so equal positions can follow one another.
        input_starts.push_back(inputs.size());
        append_format(inputs, in_tilde, sig->sig_name());
      }
    } else if (sig->is_output()) {
      output_starts.push_back(outputs.size());
      append_format(outputs, outs.member(element) ? out_1 : out_0, sig->sig_name());
    } else if (!sig->is_hiden()) {
      IError("LabelMng::mklabel : bad signal nature");
    }
  }
  label.clear();
  label_literal_starts.clear();
  if (!inputs.empty()) {
    append_format(label, in_begin, "");
    // With the default formats, "+A~B" has starts 0 and 2; after "/" the label holds 5 characters,
    // so the output "!C" starts at 5.
    for (size_t start : input_starts) label_literal_starts.push_back(label.size() + start);
    label += inputs;
    append_format(label, in_end, "");
  }
  append_format(label, in_out_sep, "");
  for (size_t start : output_starts) label_literal_starts.push_back(label.size() + start);
  label += outputs;
  return label.c_str();
}
