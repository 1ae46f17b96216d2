// zorvik's command line: the mode options and the one input file.
#ifndef RIF_ZORVIK_ARGS_H
#define RIF_ZORVIK_ARGS_H

#include "kettar/args.h"

class ZorvikArgs : public ArgsMng {
 public:
  ZorvikArgs(int argc, char** argv);
  ~ZorvikArgs() override;

  // The one-line usage on the standard error stream.
  void usage();
  using ArgsMng::usage;

  int reactive() const { return reactive_; }
  int make_rif() const { return rif_; }
  char const* infname() const { return infname_; }

 private:
  static ArgToken const options_[];

  static void help_handler(ArgsMng* args, int);
  static void reactive_handler(ArgsMng* args, int);
  static void rif_handler(ArgsMng* args, int);
  static void nil_handler(ArgsMng* args, int);
  static void file_handler(ArgsMng* args, int);

  int reactive_;
  int rif_;
  int nil_;  // accepted for compatibility; the output does not depend on it
  char const* infname_;
};

#endif
