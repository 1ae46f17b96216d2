// Indenting, line-wrapping text output. A newline in formatted text starts a
// new indented line (cr), a form feed a new unindented one (lf); a piece of
// text that would reach the width is moved to a fresh line first.
// Write and close failures end the process through Error naming the file.
#ifndef KETTAR_PTY_STREAM_H
#define KETTAR_PTY_STREAM_H

#include <cstdarg>
#include <cstdio>
#include <string>

#include "kettar/errors.h"  // KETTAR_PRINTF

class OutputFile;
class TmpPtyStream;

class PtyStream {
 public:
  // "stdout" and "stderr" select the standard streams; any other name is
  // an OutputFile, put in place when the stream is destroyed (an error that
  // ends the run first leaves the earlier file). A null unit means three
  // blanks.
  PtyStream(const char* name, int width, const char* unit = nullptr);
  PtyStream(FILE* file, int width, const char* unit = nullptr);
  // On the standard output.
  explicit PtyStream(int width, const char* unit = nullptr);
  ~PtyStream();
  PtyStream(const PtyStream&) = delete;
  PtyStream& operator=(const PtyStream&) = delete;

  // Process-wide streams of width 80 with the default unit, never destroyed.
  static PtyStream* of_stderr();
  static PtyStream* of_stdout();

  void tab();
  void untab();
  void cr();
  void lf();
  void space();
  void flush();
  FILE* file() const { return file_; }

  void put(const char* format, ...) KETTAR_PRINTF(2, 3);
  void vput(const char* format, va_list args);
  void put(int value);
  void put(float value);
  // Copies the whole text of other: newline as cr(), form feed as lf().
  void put(TmpPtyStream* other);

  const char* name() const { return name_; }
  const char* unit() const { return unit_.c_str(); }
  int depth() const { return depth_; }
  int column() const { return column_; }
  int width() const { return width_; }

 protected:
  // For TmpPtyStream: the file is set up by the derived constructor.
  PtyStream(FILE* file, int width, const char* unit, const char* label);
  // Takes an opened output, put in place when the stream is destroyed; with
  // backup, its earlier content is kept as "<name>.bak".
  PtyStream(OutputFile* output, int width, bool backup);

 private:
  void init(FILE* file, int width, const char* unit);
  void write_piece(const char* piece, size_t length);
  void newline();
  void check(const char* what);

  FILE* file_;
  const char* name_;
  std::string unit_;
  int depth_;
  int column_;
  int width_;
  std::string label_;  // how write errors name the file
  OutputFile* output_ = nullptr;  // for a named file
  bool backup_ = false;
};

// A PtyStream on an anonymous temporary file, copied later into another
// stream with PtyStream::put(TmpPtyStream*).
class TmpPtyStream : public PtyStream {
 public:
  explicit TmpPtyStream(int width, const char* unit = nullptr);
};

#endif
