#include "tcl_quote.h"

#include <cstdio>

namespace {

// Control characters never reach the output raw: a new line or carriage
// return would split the command, the others would be lost or mangled.
bool append_control(std::string& out, unsigned char c) {
  switch (c) {
    case '\n':
      out += "\\n";
      return true;
    case '\r':
      out += "\\r";
      return true;
    case '\t':
      out += "\\t";
      return true;
    default:
      break;
  }
  if (c < 0x20 || c == 0x7f) {
    // Always three octal digits, so that a digit after it is not absorbed.
    char code[8];
    std::snprintf(code, sizeof code, "\\%03o", c);
    out += code;
    return true;
  }
  return false;
}

}  // namespace

std::string tcl_quoted_word(char const* text) {
  std::string out = "\"";
  for (char const* p = text ? text : ""; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (append_control(out, c)) continue;
    if (c == '\\' || c == '"' || c == '$' || c == '[' || c == ']') out += '\\';
    out += static_cast<char>(c);
  }
  out += '"';
  return out;
}

std::string tcl_list_element(char const* text) {
  if (!text || !*text) return "\"\"";
  std::string out;
  for (char const* p = text; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (append_control(out, c)) continue;
    switch (c) {
      case '\\':
      case '"':
      case '$':
      case '[':
      case ']':
      case '{':
      case '}':
      case ';':
      case ' ':
        out += '\\';
        break;
      case '#':
        // A leading number sign would make the list a comment when it is
        // evaluated as a command.
        if (p == text) out += '\\';
        break;
      default:
        break;
    }
    out += static_cast<char>(c);
  }
  return out;
}

std::string tcl_list(std::vector<std::string> const& elements) {
  std::string out;
  for (std::string const& e : elements) {
    if (!out.empty()) out += ' ';
    out += e;
  }
  return out;
}

std::string tcl_braced_word(std::string const& list) { return "{" + list + "}"; }
