/*
 * Turns the command line into an input name, an output name and a choice of label formats. The
 * constructor creates the label manager, then parses the words against a table whose handlers cast
 * back to GravikArgs and call its methods or change the label manager directly. File names are
 * completed with their extensions after parsing, when it is known whether -o was given.
 */
#include "octools/gravik_args.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kettar/errors.h"

namespace {

const char* const kVersion = "0.4";

// The cast is unchecked, so kTable must be parsed by a GravikArgs object only.
GravikArgs* self(ArgsMng* args) { return static_cast<GravikArgs*>(args); }

void on_output(ArgsMng* args, int) { self(args)->treat_output_arg(); }
void on_input(ArgsMng* args, int) { self(args)->treat_input_arg(); }
void on_help(ArgsMng* args, int) { self(args)->treat_help_arg(); }
void on_verbose(ArgsMng*, int level) { set_verbose_mode(level); }
void on_hp(ArgsMng* args, int) { self(args)->label_mng->hide_true_inputs(); }
void on_hm(ArgsMng* args, int) { self(args)->label_mng->hide_false_inputs(); }
void on_ht(ArgsMng* args, int) { self(args)->label_mng->hide_tilde_inputs(); }
void on_hi(ArgsMng* args, int) { self(args)->label_mng->hide_all_inputs(); }
void on_ho(ArgsMng* args, int) { self(args)->label_mng->hide_all_outputs(); }
void on_hs(ArgsMng* args, int) { self(args)->label_mng->hide_separator(); }
void on_bf(ArgsMng* args, int) { self(args)->label_mng->set_bool_func_fmt(); }
void on_aut(ArgsMng* args, int) { self(args)->label_mng->set_aut_fmt(); }

const ArgToken kTable[] = {
    {0, 0, "-help", on_help, 0, ": display availables options"},
    {0, 1, "-o", on_output, 0, "<file> : define the output file"},
    {0, 1, "-v", on_verbose, 1, ": set verbose mode"},
    {0, 1, "-vv", on_verbose, 2, ": more verbose mode"},
    {0, 1, "-hp", on_hp, 0, ": (labels) hide positive inputs"},
    {0, 1, "-hm", on_hm, 0, ": (labels) hide negative inputs"},
    {0, 1, "-ht", on_ht, 0, ": (labels) hide don't care inputs"},
    {0, 1, "-hi", on_hi, 0, ": (labels) hide all input info"},
    {0, 1, "-ho", on_ho, 0, ": (labels) hide all output info"},
    {0, 1, "-hs", on_hs, 0, ": (labels) no separator between inputs and outputs"},
    {0, 1, "-bf", on_bf, 0, ": (labels) Boolean function like labels"},
    {0, 1, "-aut", on_aut, 0, ": (labels) Aut function like labels"},
    {0, 0, nullptr, on_input, 0, nullptr},
};

}  // namespace

// The result is a fresh string from strdup, owned by the caller. "lift.oc" with "atg" gives
// "lift.atg", and so does "lift".
char* with_extension(const char* name, const char* ext) {
  std::string base(name);
  const char* point = file_extension(name);
  if (point != nullptr) base.resize(static_cast<size_t>(point - name));
  base += ".";
  base += ext;
  return strdup(base.c_str());
}

GravikArgs::GravikArgs(const char* extension, int argc, char** argv)
    : ArgsMng(kVersion), label_mng(new LabelMng()), input_name(nullptr), output_name(nullptr) {
  // label_mng has to exist by now, as handlers such as on_hp use it. A -bf handled after -hp sets
  // in_1 again and so undoes the hiding.
  parse(argc, argv, kTable);
  set_errors_tool_name(tool());
  if (input_name == nullptr) {
    print_usage();
    exit(1);
  }
  // The input name is completed first, since without -o it also supplies the output name: "lift"
  // becomes "lift.oc", then "lift.atg" for extension "atg".
  char* input = with_extension(input_name, "oc");
  input_name = input;
  output_name = with_extension(output_name != nullptr ? output_name : input_name, extension);
}

void GravikArgs::print_usage() const {
  fprintf(stderr, "usage: %s [options] <oc file> | %s -help\n", tool(), tool());
}

void GravikArgs::treat_output_arg() {
  const char* word = next();
  if (word == nullptr) Error("bad command : file name expected after '-o' option");
  output_name = const_cast<char*>(word);
}

void GravikArgs::treat_input_arg() {
  const char* word = current();
  if (input_name != nullptr) Error("bad command : two input file names ? ('%s' and '%s')", input_name, word);
  input_name = const_cast<char*>(word);
}

// Ends the run with status 0 from its handler, before the constructor's test for a missing input
// file, which exits with 1.
void GravikArgs::treat_help_arg() {
  print_usage();
  fprintf(stderr, "(Version %s) recognized options :\n", kVersion);
  usage(0);
  exit(0);
}
