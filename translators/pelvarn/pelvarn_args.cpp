/*
 * Turns the command line into settings. The constructor gives every option its default and hands
 * the table to the inherited parse; the static handlers cast the ArgsMng they receive back to
 * pelvarnArgs and store into it. Help ends the program inside its handler, so the rest of the run
 * does not start.
 */
#include "pelvarn_args.h"

#include <cstdio>
#include <cstdlib>

#include "kettar/errors.h"

// The options -taut and -sat share on_kind and differ in the number beside it, 1 or 0, which ends
// up in kind_. The entry without an option text carries on_file, which takes the current word as
// the input file.
ArgToken const pelvarnArgs::table_[] = {
    {0, 0, "-help", &pelvarnArgs::on_help, 0, ": display available options"},
    {0, 1, "-v", &pelvarnArgs::on_verbose, 0, ": set verbose mode"},
    {0, 1, "-nomin", &pelvarnArgs::on_nomin, 0, ": forbid network minimization"},
    {0, 1, "-stdout", &pelvarnArgs::on_stdout, 0, "output on stdout"},
    {0, 1, "-o", &pelvarnArgs::on_output, 0, "<file> : define the output file"},
    {0, 1, "-taut", &pelvarnArgs::on_kind, 1, ": generate a formula suitable for `taut` check (default)"},
    {0, 1, "-sat", &pelvarnArgs::on_kind, 0, ": generate a formula suitable for `sat` check"},
    {0, 0, nullptr, &pelvarnArgs::on_file, 0, nullptr},
};

pelvarnArgs::pelvarnArgs(int argc, char** argv)
    : ArgsMng(), infname_(nullptr), outfname_(nullptr), kind_(1), no_min_(0), outstd_(0) {
  // The handlers write into the members, so parse has to come after the defaults are set.
  parse(argc, argv, table_);
}

void pelvarnArgs::usage() {
  fprintf(stderr, "%s Version %s\nusage: %s [options] <ec file> | %s -help\n", tool(), "0.0",
          tool(), tool());
}

void pelvarnArgs::on_help(ArgsMng* args, int) {
  pelvarnArgs* self = static_cast<pelvarnArgs*>(args);
  self->usage();
  fprintf(stderr, "recognized options :\n");
  // The qualified name is needed because usage() of this class hides the one of ArgsMng.
  self->ArgsMng::usage(0);
  exit(0);
}

void pelvarnArgs::on_verbose(ArgsMng*, int) { set_verbose_mode(); }

void pelvarnArgs::on_nomin(ArgsMng* args, int) { static_cast<pelvarnArgs*>(args)->no_min_ = 1; }

void pelvarnArgs::on_stdout(ArgsMng* args, int) { static_cast<pelvarnArgs*>(args)->outstd_ = 1; }

void pelvarnArgs::on_output(ArgsMng* args, int) {
  pelvarnArgs* self = static_cast<pelvarnArgs*>(args);
  char const* word = self->next();
  if (word == nullptr || !is_file_name(word))
    Error("bad command : file name expected after '-o' option");
  self->outfname_ = word;
}

void pelvarnArgs::on_kind(ArgsMng* args, int kind) { static_cast<pelvarnArgs*>(args)->kind_ = kind; }

void pelvarnArgs::on_file(ArgsMng* args, int) {
  pelvarnArgs* self = static_cast<pelvarnArgs*>(args);
  if (self->infname_ != nullptr)
    Error("bad command : two input file names ? ('%s' and '%s')", self->infname_,
          self->current());
  self->infname_ = self->current();
}
