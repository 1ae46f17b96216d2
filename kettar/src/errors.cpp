/*
 * Writes messages to standard error under a few process-wide settings: the verbose level, pipe
 * mode and the tool name. Both printing forms of Verbose pass through verbose_write, which
 * rewrites a leading control character in pipe mode. Error and IError exit at once, while GError
 * only counts, so a caller can report several errors and then stop them all in GErrorRecover. The
 * settings are plain globals without locking.
 */
#include "kettar/errors.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

int VERBOSE = 0;
int PIPE = 0;
const char* TOOL_NAME = " ";
const char WHEEL[4] = {'|', '/', '-', '\\'};
int WHEEL_STEP = 1;
int WHEEL_INDEX = 0;
int nb_global_error = 0;

// In pipe mode a reader downstream sees line-oriented markers instead of
// the carriage returns and backspaces that redraw a terminal line.
void verbose_write(const char* format, va_list args) {
  if (PIPE && format[0] == '\r') {
    fputs(" \n^R", stderr);
    // The marker replaces the control character, so formatting starts after it; one further inside
    // the text is written as it is.
    ++format;
  } else if (PIPE && format[0] == '\b') {
    fputs("\n^B", stderr);
    ++format;
  }
  vfprintf(stderr, format, args);
  fflush(stderr);
}

}  // namespace

void set_verbose_mode() { VERBOSE = 1; }
void set_verbose_mode(int level) { VERBOSE = level; }

int Verbose() { return VERBOSE; }

int Verbose(const char* format, ...) {
  if (VERBOSE != 0) {
    va_list args;
    va_start(args, format);
    verbose_write(format, args);
    va_end(args);
  }
  return VERBOSE;
}

int Verbose(int level, const char* format, ...) {
  if (level <= VERBOSE) {
    va_list args;
    va_start(args, format);
    verbose_write(format, args);
    va_end(args);
  }
  return VERBOSE;
}

int VerboseWheel(int n) {
  if (VERBOSE == 0 || !isatty(2)) return VERBOSE;
  // The step starts at 1 but restarts from 0: with n = 3 the wheel turns at calls 3, 7, 11. The
  // backspace leaves the cursor on the wheel, so the next character overwrites it.
  if (WHEEL_STEP >= n) {
    WHEEL_STEP = 0;
    fprintf(stderr, "%c\b", WHEEL[WHEEL_INDEX]);
    fflush(stderr);
    WHEEL_INDEX = (WHEEL_INDEX + 1) % 4;
  } else {
    ++WHEEL_STEP;
  }
  return VERBOSE;
}

void set_errors_tool_name(const char* name) { TOOL_NAME = name; }

// The default " " is no name.
const char* errors_tool_name() {
  return TOOL_NAME[0] == ' ' && TOOL_NAME[1] == 0 ? nullptr : TOOL_NAME;
}

void Error(const char* format, ...) {
  fprintf(stderr, "%s Error :\n", TOOL_NAME);
  va_list args;
  va_start(args, format);
  vfprintf(stderr, format, args);
  va_end(args);
  fputc('\n', stderr);
  exit(1);
}

void IError(const char* format, ...) {
  fputs("Sorry, Internal Error :\n", stderr);
  va_list args;
  va_start(args, format);
  vfprintf(stderr, format, args);
  va_end(args);
  fputc('\n', stderr);
  exit(1);
}

void Warning(const char* format, ...) {
  fprintf(stderr, "%s Warning :\n", TOOL_NAME);
  va_list args;
  va_start(args, format);
  vfprintf(stderr, format, args);
  va_end(args);
  fputc('\n', stderr);
}

void set_pipe_mode() { PIPE = 1; }

// Adds neither tool name nor newline, so the format must bring its own line end.
int GError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int written = vfprintf(stderr, format, args);
  va_end(args);
  ++nb_global_error;
  return written;
}

int GErrors() { return nb_global_error; }

// Returns only when no error was counted.
void GErrorRecover() {
  if (nb_global_error != 0) {
    fprintf(stderr, "*** %d Errors stop\n", nb_global_error);
    exit(1);
  }
}
