#pragma once

#include <string>

// A character source over a string, for readers built on a source function.
namespace char_feed {

inline std::string& text() {
  static std::string feed;
  return feed;
}
inline std::size_t& position() {
  static std::size_t at = 0;
  return at;
}
inline void set(std::string const& input) {
  text() = input;
  position() = 0;
}
inline int next() {
  if (position() >= text().size()) return -1;
  return static_cast<unsigned char>(text()[position()++]);
}

}  // namespace char_feed
