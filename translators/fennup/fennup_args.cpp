/*
 * Reads fennup's command line through callbacks. The constructor clears the fields and passes the
 * option table to parse, whose static handlers cast the manager back to fennupArgs and record one
 * setting each, except for the verbose mode, which is set globally. The caller then reads the
 * settings from the object. The help handler exits with status 0 and does not return.
 */
#include "fennup_args.h"

#include <cstdio>
#include <cstdlib>

#include "kettar/errors.h"

ArgToken const fennupArgs::table_[] = {
    {0, 0, "-help", &fennupArgs::on_help, 0, ": display available options"},
    {0, 1, "-v", &fennupArgs::on_verbose, 0, ": set verbose mode"},
    {0, 1, "-nomin", &fennupArgs::on_nomin, 0, ": forbid network minimization"},
    {0, 1, "-stdout", &fennupArgs::on_stdout, 0, "output on stdout"},
    {0, 1, "-o", &fennupArgs::on_output, 0, "<file> : define the output file"},

    {0, 0, nullptr, &fennupArgs::on_file, 0, nullptr},
};

fennupArgs::fennupArgs(int argc, char** argv)
    : ArgsMng(), infname_(nullptr), outfname_(nullptr), no_min_(0), outstd_(0) {
  parse(argc, argv, table_);
}

void fennupArgs::usage() {
  fprintf(stderr, "%s Version %s\nusage: %s [options] <ec file> | %s -help\n", tool(), "0.0",
          tool(), tool());
}

void fennupArgs::on_help(ArgsMng* args, int) {
  fennupArgs* self = static_cast<fennupArgs*>(args);
  self->usage();
  fprintf(stderr, "recognized options :\n");
  self->ArgsMng::usage(0);
  exit(0);
}

void fennupArgs::on_verbose(ArgsMng*, int) { set_verbose_mode(); }

void fennupArgs::on_nomin(ArgsMng* args, int) { static_cast<fennupArgs*>(args)->no_min_ = 1; }

// Only raises a flag and leaves outfname_ alone, so with both -stdout and -o the object holds both
// settings.
void fennupArgs::on_stdout(ArgsMng* args, int) { static_cast<fennupArgs*>(args)->outstd_ = 1; }

void fennupArgs::on_output(ArgsMng* args, int) {
  fennupArgs* self = static_cast<fennupArgs*>(args);
  char const* word = self->next();
  // The null test comes first so that is_file_name is given only a word that exists.
  if (word == nullptr || !is_file_name(word))
    Error("bad command : file name expected after '-o' option");
  self->outfname_ = word;
}



void fennupArgs::on_file(ArgsMng* args, int) {
  fennupArgs* self = static_cast<fennupArgs*>(args);
  if (self->infname_ != nullptr)
    Error("bad command : two input file names ? ('%s' and '%s')", self->infname_,
          self->current());
  self->infname_ = self->current();
}
