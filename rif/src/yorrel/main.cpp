// yorrel: turns a RIF stream into Tcl commands, one line per RIF token.

#include <cstdio>
#include <string>

#include "kettar/errors.h"
#include "rif/rif_reader.h"
#include "tcl_lines.h"

namespace {

FILE* input = stdin;

int read_char() { return std::fgetc(input); }

// A reader of lines that never arrived must not see a successful run.
void write_line(TclLine const& line) {
  std::fwrite(line.text.data(), 1, line.text.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) Error("can't write on the standard output");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) {
    input = std::fopen(argv[1], "r");
    if (!input) {
      write_line(tcl_error_line(("can't open '" + std::string(argv[1]) + "'").c_str()));
      return 0;
    }
  }

  RifReader reader(read_char);
  reader.accept_program();
  reader.accept_reset();
  reader.accept_inputs();

  for (;;) {
    TclLine line = tcl_line(reader, reader.next_token());
    write_line(line);
    if (line.last) return 0;
  }
}
