// Fuzz target: the .iop panel reader on the input, and the writer's round
// trip on every panel it accepts: what the writer writes must read back,
// and writing that panel again must give the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_run.h"
#include "kettar/pty_stream.h"
#include "kettar/symbol_table.h"
#include "ombrin/io_panel.h"

namespace {

// Set while the written panel is read back: any refusal is then a fault.
bool rereading = false;
// A stream a fatal error left open, closed at the next run.
FILE* reading = nullptr;

FILE* open_text(char const* data, std::size_t size) {
  static char empty[1];
  FILE* f = size ? fmemopen(const_cast<char*>(data), size, "r") : fmemopen(empty, 1, "r");
  if (!f) std::abort();
  if (!size) std::fgetc(f);
  return f;
}

bool read_panel(IOPanel* panel, char const* data, std::size_t size) {
  if (reading) std::fclose(reading);
  reading = open_text(data, size);
  bool done = panel->read_iop(reading, "input");  // closes the stream
  reading = nullptr;
  return done;
}

std::string written(IOPanel* panel) {
  char* text = nullptr;
  std::size_t size = 0;
  FILE* f = open_memstream(&text, &size);
  if (!f) std::abort();
  {
    PtyStream out(f, 80, "   ");
    panel->write_iop(&out);
  }  // the stream closes the file
  std::string result(text, size);
  std::free(text);
  return result;
}

void round_trip(std::uint8_t const* data, std::size_t size) {
  rereading = false;
  IOPanel* first = new IOPanel(nullptr, new SymbolTable());
  if (!read_panel(first, reinterpret_cast<char const*>(data), size)) return;
  std::string once = written(first);
  rereading = true;
  IOPanel* second = new IOPanel(nullptr, new SymbolTable());
  if (!read_panel(second, once.data(), once.size())) {
    std::fprintf(stderr, "iop_fuzz: the reader refuses what the writer wrote:\n%s", once.c_str());
    std::abort();
  }
  std::string twice = written(second);
  rereading = false;
  if (once != twice) {
    std::fprintf(stderr, "iop_fuzz: a second write differs:\n%s\n----\n%s", once.c_str(), twice.c_str());
    std::abort();
  }
}

}  // namespace

int iop_fuzz_one(std::uint8_t const* data, std::size_t size) {
  fuzz_run(round_trip, data, size);
  if (rereading) {
    std::fprintf(stderr, "iop_fuzz: reading what the writer wrote ended the run\n");
    std::abort();
  }
  return 0;
}
