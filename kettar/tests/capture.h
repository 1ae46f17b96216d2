// Captures what the process writes on a standard stream (by descriptor, so
// that writes through any FILE or straight to the descriptor are seen).
#ifndef KETTAR_TESTS_CAPTURE_H
#define KETTAR_TESTS_CAPTURE_H

#include <unistd.h>

#include <cstdio>
#include <string>

class Capture {
 public:
  explicit Capture(FILE* stream) : stream_(stream), fd_(fileno(stream)) {
    fflush(stream_);
    saved_ = dup(fd_);
    sink_ = tmpfile();
    dup2(fileno(sink_), fd_);
  }
  ~Capture() {
    if (sink_ != nullptr) take();
  }
  std::string take() {
    fflush(stream_);
    dup2(saved_, fd_);
    close(saved_);
    std::string text;
    rewind(sink_);
    for (int c = getc(sink_); c != EOF; c = getc(sink_)) text += static_cast<char>(c);
    fclose(sink_);
    sink_ = nullptr;
    return text;
  }

 private:
  FILE* stream_;
  int fd_;
  int saved_;
  FILE* sink_;
};

#endif
