// tavorel's command line.
#ifndef TAVOREL_GULVET_ARGS_H
#define TAVOREL_GULVET_ARGS_H

#include "kettar/args.h"

class GulvetArgs : public ArgsMng {
 public:
  GulvetArgs(int argc, char** argv);

  char const* infname() const { return infname_; }
  // Made from the input name on first use when no "-o" was given.
  char const* outfname();
  int optbool() const { return optbool_ != 0; }
  int compil() const { return compil_ != 0; }
  void usage();

  // Option handlers.
  static void on_help(ArgsMng* args, int);
  static void on_output(ArgsMng* args, int);
  static void on_stdout(ArgsMng* args, int);
  static void on_verbose(ArgsMng* args, int);
  static void on_compil(ArgsMng* args, int value);
  static void on_opt(ArgsMng* args, int);
  static void on_file(ArgsMng* args, int);

 private:
  static ArgToken const table_[];
  char const* infname_;
  char* outfname_;
  int optbool_;
  int compil_;
};

#endif
