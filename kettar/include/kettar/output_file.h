// A named output written whole or not at all. The text goes to a temporary
// file beside the target and replaces it only on commit, so a run that stops
// part-way leaves the earlier file as it was. A symlink stays a symlink: the
// file it points to is replaced. An existing FIFO or device is written
// directly, as a rename would put a regular file in its place.
#ifndef KETTAR_OUTPUT_FILE_H
#define KETTAR_OUTPUT_FILE_H

#include <cstdio>
#include <string>

class OutputFile {
 public:
  OutputFile() = default;
  // Without commit, the temporary file is removed and the target kept.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Returns false, with errno set, when the output cannot be created; it
  // reports nothing, so that each program keeps its own message.
  bool open(const char* name);
  FILE* file() const { return file_; }
  const char* name() const { return name_.c_str(); }

  // Closes the file and puts it in place; with backup, an existing regular
  // target is first renamed to "<target>.bak". A failure ends the process
  // through Error naming the output: "can't write file '%s'" or
  // "can't close file '%s'".
  void commit(bool backup = false);
  // Closes and removes the temporary file; the target stays as it was.
  void discard();

  // Removes every temporary file not yet committed; safe in a signal handler.
  static void remove_pending();

 private:
  FILE* file_ = nullptr;
  std::string name_;    // as the caller gave it, for messages
  std::string target_;  // the file to replace: the name, or a symlink's target
  struct Pending* pending_ = nullptr;  // the temporary file, unless direct
};

#endif
