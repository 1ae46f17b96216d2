// Error, warning and progress reporting: the one error channel of the system.
// Everything goes to the standard error stream; Error and IError end the
// process with status 1.
#ifndef KETTAR_ERRORS_H
#define KETTAR_ERRORS_H

#define KETTAR_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))

void set_verbose_mode();
void set_verbose_mode(int level);

// Verbose level; 0 is silent.
int Verbose();
// Writes (and flushes) when the level is not 0; returns the level.
int Verbose(const char* format, ...) KETTAR_PRINTF(1, 2);
// Writes (and flushes) when level <= the verbose level; returns the level.
int Verbose(int level, const char* format, ...) KETTAR_PRINTF(2, 3);
// Turns the progress wheel, only in verbose mode and on a terminal.
int VerboseWheel(int n);

// The name must live until the process ends (it is not copied).
void set_errors_tool_name(const char* name);
// The name given by set_errors_tool_name, null when none was given.
const char* errors_tool_name();

// "<tool> Error :\n<message>\n", exit status 1.
[[noreturn]] void Error(const char* format, ...) KETTAR_PRINTF(1, 2);
// "Sorry, Internal Error :\n<message>\n", exit status 1.
[[noreturn]] void IError(const char* format, ...) KETTAR_PRINTF(1, 2);
// "<tool> Warning :\n<message>\n", then returns.
void Warning(const char* format, ...) KETTAR_PRINTF(1, 2);

// Counted errors, with a later collective stop.
void set_pipe_mode();
int GError(const char* format, ...) KETTAR_PRINTF(1, 2);
int GErrors();
void GErrorRecover();

#endif
