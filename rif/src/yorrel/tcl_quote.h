#pragma once

#include <string>
#include <vector>

// Quoting of arbitrary texts so that a Tcl interpreter reads them back as
// exactly those bytes, without substitution, and never across a line.

// The text as one double-quoted Tcl word.
std::string tcl_quoted_word(char const* text);

// The text as one element of a Tcl list, backslash-quoted; an empty text
// is written as two double quotes.
std::string tcl_list_element(char const* text);

// Elements already quoted by tcl_list_element (or whole sub-lists built
// by tcl_list), joined into one list.
std::string tcl_list(std::vector<std::string> const& elements);

// A list as one braced Tcl word; safe because every brace inside it is
// either balanced or backslash-quoted.
std::string tcl_braced_word(std::string const& list);
