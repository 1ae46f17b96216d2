// Table-driven command-line parsing shared by every program with options.
#ifndef KETTAR_ARGS_H
#define KETTAR_ARGS_H

class ArgsMng;

typedef void (*ArgHandler)(ArgsMng* args, int argument);

// One row of an option table. A table ends with the closing row
// {0, 0, nullptr, handler, 0, nullptr}, whose handler receives every word
// that matches no option.
struct ArgToken {
  unsigned kind;        // 0: option row, 1: text row (heading), other: skipped
  unsigned shown;       // listed by usage(0) when not 0
  const char* word;     // option word; null in text rows and the closing row
  ArgHandler handler;   // may be null: the row then only consumes its word
  int argument;         // passed to the handler
  const char* help;     // help text; for a text row, the text itself
};

class ArgsMng {
 public:
  ArgsMng();
  ArgsMng(const char* tool, const char* version);
  explicit ArgsMng(const char* version);
  virtual ~ArgsMng();

  // Treats words 1 .. argc-1; "-version" anywhere prints version() and
  // exits 0. The words, the table and the names are not copied.
  void parse(int argc, const char** argv, const ArgToken* table);
  void parse(int argc, char** argv, const ArgToken* table);

  const char* current() const;
  // The following word, consumed; null (and no move) when there is none.
  const char* next();
  // The tool name, or word 0 of the last parse when none was given.
  const char* tool() const;
  // The version text, or "?.?" when none was given.
  const char* version() const;

  // Lists the table rows on the standard error stream (all rows when all != 0).
  virtual void usage(int all);

 protected:
  int argc_;
  const char** argv_;
  int current_;
  const ArgToken* table_;
  const char* version_;
  const char* tool_;
};

// True (1) when the word does not begin with "-" (an option word is no file name).
int is_file_name(const char* word);

// The point that starts the extension of a file name: the last point of its
// last path component, or null when that component has none.
const char* file_extension(const char* name);

#endif
