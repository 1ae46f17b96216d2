/*
 * Turns the command line into settings and works out the output name. The constructor sets
 * defaults and runs the inherited parse over the table, whose static handlers cast their argument
 * back to GulvetArgs. The input name is kept as the pointer received, while the output name is a
 * copy owned by the object, whether it comes from an option or from outfname.
 */
#include "gulvet_args.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kettar/errors.h"

// The options -compil and -verif share on_compil and differ in the number beside it, 1 or 0; the
// one handled last wins.
ArgToken const GulvetArgs::table_[] = {
    {0, 0, "-help", &GulvetArgs::on_help, 0, ""},
    {0, 1, "-o", &GulvetArgs::on_output, 0, "<file> : define the output file"},
    {0, 1, "-os", &GulvetArgs::on_stdout, 0, "output the result on stdout"},
    {0, 1, "-v", &GulvetArgs::on_verbose, 0, ": set verbose mode"},
    {0, 1, "-compil", &GulvetArgs::on_compil, 1, ": compil mode, generates a \"transducer\""},
    {0, 1, "-verif", &GulvetArgs::on_compil, 0,
     ": verif mode, generates a vardek-like verif program (default)"},
    {0, 1, "-opt", &GulvetArgs::on_opt, 0, ": boolean constant propagation"},
    {0, 0, nullptr, &GulvetArgs::on_file, 0, nullptr},
};

GulvetArgs::GulvetArgs(int argc, char** argv)
    : ArgsMng("1.2"), infname_(nullptr), outfname_(nullptr), optbool_(0), compil_(0) {
  parse(argc, argv, table_);
}

void GulvetArgs::usage() {
  fprintf(stderr, "Version %s\nusage: %s [options] <rulvo file> | %s -help\n", version(), tool(),
          tool());
}

char const* GulvetArgs::outfname() {
  if (outfname_ != nullptr) return outfname_;
  // Without an input name there is nothing to build from, so the run ends here.
  if (infname_ == nullptr) {
    usage();
    exit(1);
  }
  char const* base = strrchr(infname_, '/');
  // The directory goes first, so a dot in it cannot be taken for the suffix and the result has no
  // path: src/count.v2.ec becomes count.v2.ec, then count.v2, then count.v2.ba.
  std::string name = base != nullptr ? base + 1 : infname_;
  std::string::size_type dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  name += ".ba";
  // Kept in the member, so later calls return the same pointer.
  outfname_ = strdup(name.c_str());
  return outfname_;
}

void GulvetArgs::on_help(ArgsMng* args, int) {
  GulvetArgs* self = static_cast<GulvetArgs*>(args);
  self->usage();
  fprintf(stderr, "recognized options :\n");
  // Qualified because usage() of this class hides the one of ArgsMng.
  self->ArgsMng::usage(0);
  exit(0);
}

void GulvetArgs::on_output(ArgsMng* args, int) {
  GulvetArgs* self = static_cast<GulvetArgs*>(args);
  char const* word = self->next();
  if (word == nullptr) Error("bad command : file name expected after '-o' option");
  // The old name is null or came from strdup, and free accepts both. With -o and -os repeated or
  // mixed, the last one handled stays.
  free(self->outfname_);
  self->outfname_ = strdup(word);
}

void GulvetArgs::on_stdout(ArgsMng* args, int) {
  GulvetArgs* self = static_cast<GulvetArgs*>(args);
  free(self->outfname_);
  self->outfname_ = strdup("stdout");
}

void GulvetArgs::on_verbose(ArgsMng*, int) { set_verbose_mode(); }

void GulvetArgs::on_compil(ArgsMng* args, int value) {
  static_cast<GulvetArgs*>(args)->compil_ = value;
}

void GulvetArgs::on_opt(ArgsMng* args, int) { static_cast<GulvetArgs*>(args)->optbool_ = 1; }

void GulvetArgs::on_file(ArgsMng* args, int) {
  GulvetArgs* self = static_cast<GulvetArgs*>(args);
  if (self->infname_ != nullptr)
    Error("bad command : two input file names ? ('%s' and '%s')", self->infname_,
          self->current());
  self->infname_ = self->current();
}
