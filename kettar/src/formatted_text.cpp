/*
 * Formats into the inline buffer first, and lets the full length that vsnprintf returns decide
 * whether a heap buffer is needed.
 */
#include "formatted_text.h"

#include <cstdio>

#include "kettar/errors.h"

namespace kettar_detail {

FormattedText::FormattedText(const char* format, va_list args)
    : heap_(nullptr), text_(inline_), length_(0) {
  va_list again;
  // Copied beforehand, because the first vsnprintf uses up args.
  va_copy(again, args);
  int needed = vsnprintf(inline_, sizeof inline_, format, args);
  if (needed < 0) {
    va_end(again);
    IError("FormattedText : cannot format '%s'", format);
  }
  length_ = static_cast<size_t>(needed);
  // 1023 characters still fit beside the final zero; 1024 do not.
  if (length_ >= sizeof inline_) {
    heap_ = new char[length_ + 1];
    vsnprintf(heap_, length_ + 1, format, again);
    text_ = heap_;
  }
  va_end(again);
}

FormattedText::~FormattedText() { delete[] heap_; }

}  // namespace kettar_detail
