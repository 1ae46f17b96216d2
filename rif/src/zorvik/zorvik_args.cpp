/*
 * Turns the command line into the mode flags and the program path that the accessors return. The
 * constructor gives the words to the inherited parse along with a table pairing option words with
 * static handlers, and the handlers cast the ArgsMng they receive back to ZorvikArgs to reach its
 * fields.
 */
#include "zorvik_args.h"

#include <cstdio>
#include <cstdlib>

#include "kettar/errors.h"

ArgToken const ZorvikArgs::options_[] = {
    {0, 0, "-help", help_handler, 0, ": display availables options"},
    {0, 1, "-r", reactive_handler, 0, ": force reactive behaviour (to be used with pipes)"},
    {0, 1, "-rif", rif_handler, 0, ": behaves as a rif input file"},
    {0, 1, "-n", nil_handler, 0, ": allows ouput of nil value"},
    {0, 0, nullptr, file_handler, 0, nullptr},
};

ZorvikArgs::ZorvikArgs(int argc, char** argv)
    : ArgsMng("2.4"), reactive_(0), rif_(0), nil_(0), infname_(nullptr) {
  // Handlers write the fields during this call, so the initializer list has to set the defaults
  // first.
  parse(argc, argv, options_);
}

ZorvikArgs::~ZorvikArgs() {}

void ZorvikArgs::usage() {
  char const* name = tool() ? tool() : "";
  fprintf(stderr, " (version %s) usage: %s [options] <file.ec> | %s -help\n", version(), name, name);
}

void ZorvikArgs::help_handler(ArgsMng* args, int) {
  ZorvikArgs* self = static_cast<ZorvikArgs*>(args);
  self->usage();
  fprintf(stderr, "recognized options:\n");
  self->ArgsMng::usage(0);
  exit(0);
}

void ZorvikArgs::reactive_handler(ArgsMng* args, int) { static_cast<ZorvikArgs*>(args)->reactive_ = 1; }

void ZorvikArgs::rif_handler(ArgsMng* args, int) { static_cast<ZorvikArgs*>(args)->rif_ = 1; }

void ZorvikArgs::nil_handler(ArgsMng* args, int) { static_cast<ZorvikArgs*>(args)->nil_ = 1; }

// Any word that is no option, a dash-word included, names the program.
void ZorvikArgs::file_handler(ArgsMng* args, int) {
  ZorvikArgs* self = static_cast<ZorvikArgs*>(args);
  char const* word = self->current();
  // With "a.ec b.ec" the second call finds infname_ already set and reports both names.
  if (self->infname_) Error("two input file names ? (%s and %s)", self->infname_, word);
  self->infname_ = word;
}
