// One run of an ec program between a RIF stream on the standard input and
// the standard output: prompts and names in interactive mode, bare values
// in reactive mode, a RIF stream of the outputs with "-rif".
#ifndef RIF_RIF_ZORVIK_H
#define RIF_RIF_ZORVIK_H

#include "kettar/errors.h"  // KETTAR_PRINTF
#include "zorvik/zorvik.h"

class RifReader;
class ZorvikArgs;

class RifZorvik : public Zorvik {
 public:
  // Loads the program and runs it to the end of the input, or to the first
  // error in reactive mode.
  explicit RifZorvik(ZorvikArgs* args);

  // 1 when a reactive run stopped on an error, 0 when it read its input to
  // the end.
  int exit_status() const { return failed_; }

 private:
  // What one reading or checking action tells the run loop.
  enum Answer { RESET = 0, GO_ON = 1, QUIT = 2, ABORT = 3 };

  void run();
  void run_steps();
  void prompt(char const* format, ...) KETTAR_PRINTF(2, 3);
  void put_value(char const* format, ...) KETTAR_PRINTF(2, 3);
  void flush_output();
  int read_inputs();
  int convert_input(int i, char const* text);
  int read_extern(int i, char const* text);
  int check_assert(int i);
  int write_output(int i);
  void report_error(char const* message);
  void report_dropped(int i, char const* text);
  // An error of the step: reactive mode gives up, interactive mode asks again.
  int error_answer(int interactive_answer);

  ZorvikArgs* args_;
  int reactive_;
  RifReader* reader_;
  int failed_;
};

#endif
