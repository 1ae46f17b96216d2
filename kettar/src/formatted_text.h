// Private helper: printf-style formatting into a buffer sized to the text.
#ifndef KETTAR_FORMATTED_TEXT_H
#define KETTAR_FORMATTED_TEXT_H

#include <cstdarg>
#include <cstddef>

namespace kettar_detail {

// Formats once into a small inline buffer and, only for a longer text, a
// second time from a copy of the arguments into one of exactly its size.
class FormattedText {
 public:
  FormattedText(const char* format, va_list args);
  ~FormattedText();
  FormattedText(const FormattedText&) = delete;
  FormattedText& operator=(const FormattedText&) = delete;

  const char* text() const { return text_; }
  size_t length() const { return length_; }

 private:
  char inline_[1024];
  char* heap_;
  char* text_;
  size_t length_;
};

}  // namespace kettar_detail

#endif
