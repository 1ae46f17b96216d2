// pelvarn's command line.
#ifndef PELVARN_ARGS_H
#define PELVARN_ARGS_H

#include "kettar/args.h"

// The parsed options, read through the accessors. infname() is null when no input file was given,
// and main then prints the usage and stops.
class pelvarnArgs : public ArgsMng {
 public:
  pelvarnArgs(int argc, char** argv);

  char const* infname() const { return infname_; }
  char const* outfname() const { return outfname_; }
  int outstd() const { return outstd_; }
  int no_min() const { return no_min_; }
  int sat() const { return kind_ == 0; }
  int taut() const { return kind_ == 1; }
  static void on_kind(ArgsMng* args, int kind);
  void usage();

  static void on_help(ArgsMng* args, int);
  static void on_verbose(ArgsMng* args, int);
  static void on_nomin(ArgsMng* args, int);
  static void on_stdout(ArgsMng* args, int);
  static void on_output(ArgsMng* args, int);
  static void on_file(ArgsMng* args, int);

 private:
  static ArgToken const table_[];
  char const* infname_;
  // Null unless -o was given.
  char const* outfname_;
  // 1 for taut, the default, or 0 for sat; the option handled last wins.
  int kind_;
  int no_min_;
  int outstd_;
};

#endif
