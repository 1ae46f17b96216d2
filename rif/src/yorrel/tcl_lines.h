#pragma once

#include <string>

class RifReader;

// The Tcl commands that tell a Tcl script about one RIF token.
struct TclLine {
  std::string text;
  bool last;  // yorrel stops after this line
};

TclLine tcl_line(RifReader const& reader, int rif_kind);

// The error line, for an error found outside the reader.
TclLine tcl_error_line(char const* message);
