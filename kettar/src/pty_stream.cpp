#include "kettar/pty_stream.h"

#include <cstdlib>
#include <cstring>

#include "formatted_text.h"
#include "kettar/output_file.h"

using kettar_detail::FormattedText;

namespace {

const char* const DEFAULT_UNIT = "   ";

FILE* open_named(const char* name, OutputFile*& output) {
  if (strcmp(name, "stdout") == 0) return stdout;
  if (strcmp(name, "stderr") == 0) return stderr;
  output = new OutputFile;
  if (!output->open(name)) {
    fprintf(stderr, "can't open file '%s'\n", name);
    exit(1);
  }
  return output->file();
}

FILE* open_temporary() {
  FILE* file = tmpfile();
  if (file == nullptr) {
    fputs("can't open temporary file\n", stderr);
    exit(1);
  }
  return file;
}

std::string label_of(FILE* file) {
  if (file == stdout) return "stdout";
  if (file == stderr) return "stderr";
  return "descriptor " + std::to_string(fileno(file));
}

}  // namespace

PtyStream::PtyStream(const char* name, int width, const char* unit) : name_(name) {
  init(open_named(name, output_), width, unit);
  label_ = name;
}

PtyStream::PtyStream(OutputFile* output, int width, bool backup)
    : name_(output->name()), output_(output), backup_(backup) {
  init(output->file(), width, nullptr);
  label_ = name_;
}

PtyStream::PtyStream(FILE* file, int width, const char* unit) : name_(nullptr) {
  init(file, width, unit);
  label_ = label_of(file);
}

PtyStream::PtyStream(int width, const char* unit) : name_(nullptr) {
  init(stdout, width, unit);
  label_ = "stdout";
}

PtyStream::PtyStream(FILE* file, int width, const char* unit, const char* label) : name_(nullptr) {
  init(file, width, unit);
  label_ = label;
}

void PtyStream::init(FILE* file, int width, const char* unit) {
  file_ = file;
  unit_ = unit != nullptr ? unit : DEFAULT_UNIT;
  depth_ = 0;
  column_ = 0;
  width_ = width;
}

PtyStream::~PtyStream() {
  check("write");
  if (output_ != nullptr) {
    output_->commit(backup_);
    delete output_;
  } else if (file_ != stdout && file_ != stderr && fclose(file_) != 0) {
    Error("can't close file '%s'", label_.c_str());
  }
}

PtyStream* PtyStream::of_stderr() {
  static PtyStream* stream = new PtyStream(stderr, 80, nullptr);
  return stream;
}

PtyStream* PtyStream::of_stdout() {
  static PtyStream* stream = new PtyStream(stdout, 80, nullptr);
  return stream;
}

// A full disk or a closed pipe must not pass for a complete output.
void PtyStream::check(const char* what) {
  if (fflush(file_) != 0 || ferror(file_)) Error("can't %s file '%s'", what, label_.c_str());
}

void PtyStream::tab() { ++depth_; }

void PtyStream::untab() {
  if (depth_ == 0) {
    fputs("PtyStream::untab : unbalanced untab\n", stderr);
    return;
  }
  --depth_;
}

void PtyStream::newline() {
  putc('\n', file_);
  check("write");
}

void PtyStream::cr() {
  newline();
  for (int i = 0; i < depth_; ++i) fputs(unit_.c_str(), file_);
  column_ = depth_ * static_cast<int>(unit_.size());
}

void PtyStream::lf() {
  newline();
  column_ = 0;
}

void PtyStream::space() { write_piece(" ", 1); }

void PtyStream::flush() { check("write"); }

// A piece that would reach the width, not only pass it, starts a fresh
// unindented line; a piece longer than the width is still written whole.
void PtyStream::write_piece(const char* piece, size_t length) {
  int n = static_cast<int>(length);
  column_ += n;
  if (column_ >= width_) {
    newline();
    column_ = n;
  }
  if (length != 0) fwrite(piece, 1, length, file_);
}

void PtyStream::vput(const char* format, va_list args) {
  FormattedText formatted(format, args);
  const char* text = formatted.text();
  const char* end = text + formatted.length();
  while (text < end) {
    const char* stop = text;
    while (stop < end && *stop != '\n' && *stop != '\f') ++stop;
    write_piece(text, static_cast<size_t>(stop - text));
    if (stop < end) {
      if (*stop == '\n')
        cr();
      else
        lf();
      ++stop;
    }
    text = stop;
  }
}

void PtyStream::put(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vput(format, args);
  va_end(args);
}

void PtyStream::put(int value) {
  char text[32];
  int n = snprintf(text, sizeof text, "%d", value);
  write_piece(text, static_cast<size_t>(n));
}

void PtyStream::put(float value) {
  char text[64];  // the widest float in "%f" takes 47 characters
  int n = snprintf(text, sizeof text, "%f", static_cast<double>(value));
  write_piece(text, static_cast<size_t>(n));
}

void PtyStream::put(TmpPtyStream* other) {
  if (other == nullptr) return;
  if (other == this) IError("PtyStream::put : a stream cannot be copied into itself");
  other->check("write");
  FILE* in = other->file();
  rewind(in);
  for (int c = getc(in); c != EOF; c = getc(in)) {
    if (c == '\n')
      cr();
    else if (c == '\f')
      lf();
    else
      putc(c, file_);
  }
  if (ferror(in)) Error("can't read file '%s'", other->label_.c_str());
}

TmpPtyStream::TmpPtyStream(int width, const char* unit)
    : PtyStream(open_temporary(), width, unit, "temporary file") {}
