/*
 * Reads drosk's command line through callbacks. The constructor sets the defaults and hands the
 * option table to parse, and the static handlers then store their findings in the object or set
 * the verbose mode. Callers read the result through the accessors. Asking for help ends the
 * program inside its handler, so no translation follows.
 */
#include "my_args.h"

#include <cstdio>
#include <cstdlib>

#include "kettar/errors.h"

ArgToken const MyArgs::table_[] = {
    {0, 0, "-help", &MyArgs::on_help, 0, ""},
    {0, 1, "-o", &MyArgs::on_output, 0, "<file> : define the output file"},
    {0, 1, "-os", &MyArgs::on_stdout, 0, "output the result on stdout"},
    {0, 1, "-v", &MyArgs::on_verbose, 0, ": set verbose mode"},
    {0, 1, "-sat", &MyArgs::on_sat, 0,
     ": satisfiability of 1st output (default is UNsatisfiability)"},
    {0, 0, nullptr, &MyArgs::on_file, 0, nullptr},
};

MyArgs::MyArgs(int argc, char** argv)
    : ArgsMng("0.1"), infname_(nullptr), outfname_("stdout"), sat_(0) {
  // The handlers write into the fields, so the defaults must already be in place when parsing
  // starts.
  parse(argc, argv, table_);
}

void MyArgs::usage() {
  fprintf(stderr, "Version %s\nusage: %s [options] <rulvo file> | %s -help\n", version(), tool(),
          tool());
}

void MyArgs::on_help(ArgsMng* args, int) {
  MyArgs* self = static_cast<MyArgs*>(args);
  self->usage();
  fprintf(stderr, "recognized options :\n");
  self->ArgsMng::usage(0);
  exit(0);
}

void MyArgs::on_output(ArgsMng* args, int) {
  MyArgs* self = static_cast<MyArgs*>(args);
  char const* word = self->next();
  if (word == nullptr) Error("bad command : file name expected after '-o' option");
  self->outfname_ = word;
}

void MyArgs::on_stdout(ArgsMng* args, int) { static_cast<MyArgs*>(args)->outfname_ = "stdout"; }

void MyArgs::on_verbose(ArgsMng*, int) { set_verbose_mode(); }

void MyArgs::on_sat(ArgsMng* args, int) { static_cast<MyArgs*>(args)->sat_ = 1; }

void MyArgs::on_file(ArgsMng* args, int) {
  MyArgs* self = static_cast<MyArgs*>(args);
  // A null infname_ means that no file has been named yet, so with "a.ec b.ec" the second name is
  // reported together with the first.
  if (self->infname_ != nullptr)
    Error("bad command : two input file names ? ('%s' and '%s')", self->infname_,
          self->current());
  self->infname_ = self->current();
}
