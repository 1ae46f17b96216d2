// Fuzz target: prandel's ec parser on the input, and the dump's round trip
// on every program it loads: the dumped text must load again and dump to the
// same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_run.h"
#include "kettar/pty_stream.h"
#include "kettar/symbol_table.h"
#include "prandel/ec_prg.h"

namespace {

// The program of a text, or null when it does not load, as "load" sees it.
prandel::EcPrg* loaded(char const* data, std::size_t size, SymbolTable* table) {
  static char empty[1];
  FILE* f = size ? fmemopen(const_cast<char*>(data), size, "r") : fmemopen(empty, 1, "r");
  if (!f) std::abort();
  if (!size) std::fgetc(f);
  prandel::EcPrg* program = new prandel::EcPrg(table);
  int status = prandel::EcParseFile(program, table, f);
  std::fclose(f);
  if (status == 0 && program->name() != 0) return program;
  delete program;
  return nullptr;
}

std::string dumped(prandel::EcPrg* program) {
  char* text = nullptr;
  std::size_t size = 0;
  FILE* f = open_memstream(&text, &size);
  if (!f) std::abort();
  {
    PtyStream out(f, 80);
    program->print_orl(&out);
  }  // the stream closes the file
  std::string result(text, size);
  std::free(text);
  return result;
}

void round_trip(std::uint8_t const* data, std::size_t size) {
  SymbolTable* table = new SymbolTable();
  prandel::EcPrg* first = loaded(reinterpret_cast<char const*>(data), size, table);
  if (!first) {
    delete table;
    return;
  }
  std::string once = dumped(first);
  delete first;
  delete table;
  table = new SymbolTable();
  prandel::EcPrg* second = loaded(once.data(), once.size(), table);
  if (!second) {
    std::fprintf(stderr, "prandel_fuzz: the dump does not load again:\n%s\n", once.c_str());
    std::abort();
  }
  std::string twice = dumped(second);
  delete second;
  delete table;
  if (once != twice) {
    std::fprintf(stderr, "prandel_fuzz: a second dump differs:\n%s\n----\n%s\n", once.c_str(), twice.c_str());
    std::abort();
  }
}

}  // namespace

int prandel_fuzz_one(std::uint8_t const* data, std::size_t size) {
  fuzz_run(round_trip, data, size);
  return 0;
}
