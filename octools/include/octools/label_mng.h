// Edge labels of the oc converters: the inputs a transition tests present or
// absent and the outputs it emits, written with nine printf formats.
#ifndef OCTOOLS_LABEL_MNG_H
#define OCTOOLS_LABEL_MNG_H

#include <string>
#include <vector>

class OcSig;
class VarSet;

class LabelMng {
 public:
  LabelMng();

  void set_default_fmt();
  void set_bool_func_fmt();
  void set_aut_fmt();
  void hide_true_inputs() { in_1 = ""; }
  void hide_false_inputs() { in_0 = ""; }
  void hide_tilde_inputs() { in_tilde = ""; }
  void hide_all_inputs() { in_1 = in_0 = in_tilde = ""; }
  void hide_all_outputs() { out_1 = out_0 = ""; }
  void hide_separator() { in_out_sep = ""; }

  const char* in_begin_format() const { return in_begin; }
  const char* in_end_format() const { return in_end; }
  const char* in_sep_format() const { return in_sep; }
  const char* in_1_format() const { return in_1; }
  const char* in_0_format() const { return in_0; }
  const char* in_tilde_format() const { return in_tilde; }
  const char* out_1_format() const { return out_1; }
  const char* out_0_format() const { return out_0; }
  const char* in_out_sep_format() const { return in_out_sep; }

  // Signal at position i is element i + 1 of the three sets. The result is
  // valid until the next call.
  const char* mklabel(int nb_signals, OcSig** signals, const VarSet& pos, const VarSet& neg,
                      const VarSet& outs);
  // Where each signal's text begins in the last label, in increasing order:
  // the places where a writer may break it (a separator stays before).
  const std::vector<size_t>& literal_starts() const { return label_literal_starts; }

 private:
  const char* in_begin;
  const char* in_end;
  const char* in_sep;
  const char* in_1;
  const char* in_0;
  const char* in_tilde;
  const char* out_1;
  const char* out_0;
  const char* in_out_sep;
  // Grows with the label, so no label is ever cut.
  std::string label;
  std::vector<size_t> label_literal_starts;
};

#endif
