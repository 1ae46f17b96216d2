/*
 * Walks the command line and hands each word but -version to the handler of the first table row
 * that matches it. The handler gets the ArgsMng itself and can take the following word through
 * next(), which moves the same position that the loop in parse uses. argv and the table are kept
 * as pointers, so they must stay alive for later calls to tool() and usage().
 */
#include "kettar/args.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

ArgsMng::ArgsMng()
    : argc_(0), argv_(nullptr), current_(0), table_(nullptr), version_(nullptr), tool_(nullptr) {}

ArgsMng::ArgsMng(const char* tool, const char* version)
    : argc_(0), argv_(nullptr), current_(0), table_(nullptr), version_(version), tool_(tool) {}

ArgsMng::ArgsMng(const char* version)
    : argc_(0), argv_(nullptr), current_(0), table_(nullptr), version_(version), tool_(nullptr) {}

ArgsMng::~ArgsMng() {}

void ArgsMng::parse(int argc, char** argv, const ArgToken* table) {
  parse(argc, const_cast<const char**>(argv), table);
}

void ArgsMng::parse(int argc, const char** argv, const ArgToken* table) {
  argc_ = argc;
  argv_ = argv;
  table_ = table;
  for (current_ = 1; current_ < argc_; ++current_) {
    const char* word = argv_[current_];
    // Answered before the table, so no table can redefine it.
    if (strcmp(word, "-version") == 0) {
      printf("%s", version());
      exit(0);
    }
    const ArgToken* row = table_;
    // A row of kind 0 with a null word matches whatever reaches it; without one, an unknown word
    // would send the search past the end of the table.
    for (;; ++row) {
      if (row->kind != 0) continue;
      if (row->word == nullptr || strcmp(row->word, word) == 0) break;
    }
    if (row->handler != nullptr) row->handler(this, row->argument);
  }
}

const char* ArgsMng::current() const {
  if (argv_ == nullptr || current_ >= argc_) return nullptr;
  return argv_[current_];
}

const char* ArgsMng::next() {
  if (current_ + 1 >= argc_) return nullptr;
  // When a handler at position 1 calls this, the position becomes 2 and parse resumes at 3, so the
  // word taken is not looked up itself.
  return argv_[++current_];
}

const char* ArgsMng::tool() const {
  if (tool_ != nullptr) return tool_;
  return (argv_ != nullptr && argc_ > 0) ? argv_[0] : nullptr;
}

const char* ArgsMng::version() const { return version_ != nullptr ? version_ : "?.?"; }

void ArgsMng::usage(int all) {
  if (table_ == nullptr) return;
  for (const ArgToken* row = table_; !(row->kind == 0 && row->word == nullptr); ++row) {
    if (row->shown == 0 && all == 0) continue;
    if (row->kind == 0)
      fprintf(stderr, "    %s %s\n", row->word, row->help != nullptr ? row->help : "");
    else if (row->kind == 1)
      fprintf(stderr, "%s\n", row->help != nullptr ? row->help : "");
  }
}

int is_file_name(const char* word) { return word != nullptr && word[0] != '-'; }

const char* file_extension(const char* name) {
  const char* point = strrchr(name, '.');
  const char* slash = strrchr(name, '/');
  // A dot before the last slash belongs to a directory: "a.d/b" gives null, "a.d/b.c" gives ".c".
  return point != nullptr && (slash == nullptr || point > slash) ? point : nullptr;
}
