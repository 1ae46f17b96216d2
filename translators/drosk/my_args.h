// drosk's command line.
#ifndef DROSK_MY_ARGS_H
#define DROSK_MY_ARGS_H

#include "kettar/args.h"

class MyArgs : public ArgsMng {
 public:
  MyArgs(int argc, char** argv);

  char const* infname() const { return infname_; }
  char const* outfname() const { return outfname_; }
  int dosat() const { return sat_; }
  void usage();

  // The handlers are static so that the table can hold plain function pointers; those that need
  // the object cast args back to MyArgs.
  static void on_help(ArgsMng* args, int);
  static void on_output(ArgsMng* args, int);
  static void on_stdout(ArgsMng* args, int);
  static void on_verbose(ArgsMng* args, int);
  static void on_sat(ArgsMng* args, int);
  static void on_file(ArgsMng* args, int);

 private:
  static ArgToken const table_[];
  // Stays null when no file is named, which main takes as the sign to print the usage.
  char const* infname_;
  char const* outfname_;
  int sat_;
};

#endif
