// Command line of the three oc converters.
#ifndef OCTOOLS_GRAVIK_ARGS_H
#define OCTOOLS_GRAVIK_ARGS_H

#include "kettar/args.h"
#include "octools/label_mng.h"

class GravikArgs : public ArgsMng {
 public:
  // extension: "atg", "aut" or "dot", the extension of the output name.
  GravikArgs(const char* extension, int argc, char** argv);
  ~GravikArgs() override {}

  const char* infname() const { return input_name; }
  const char* outfname() const { return output_name; }
  const char* build_label(int nb_signals, OcSig** signals, const VarSet& pos, const VarSet& neg,
                          const VarSet& outs) {
    return label_mng->mklabel(nb_signals, signals, pos, neg, outs);
  }

  void print_usage() const;
  void treat_output_arg();
  void treat_input_arg();
  void treat_help_arg();

  LabelMng* label_mng;

 private:
  char* input_name;
  char* output_name;
};

// name up to its last "." (the whole name without one), then "." and ext.
char* with_extension(const char* name, const char* ext);

#endif
