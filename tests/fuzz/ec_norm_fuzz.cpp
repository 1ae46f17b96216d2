// Fuzz target: the ec reader on the input as an ec file, then, when the
// reader accepts it, the normal form and the minimisation of brannick's
// default command line.
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "fuzz_run.h"
#include "kettar/symbol_table.h"
#include "tarvex/ec_parse.h"
#include "tarvex/norm_net.h"

namespace {

// The reader takes a path: the input goes to one anonymous temporary file,
// rewritten for each run and reached through /proc.
char input_path[64];
int input_fd = -1;

void open_input_file() {
  if (input_fd >= 0) return;
  char const* dir = std::getenv("TMPDIR");
  char name[4096];
  std::snprintf(name, sizeof name, "%s/ec_norm_fuzz.XXXXXX", dir && *dir ? dir : "/tmp");
  input_fd = mkstemp(name);
  if (input_fd < 0) {
    std::perror("ec_norm_fuzz: mkstemp");
    std::abort();
  }
  unlink(name);
  std::snprintf(input_path, sizeof input_path, "/proc/self/fd/%d", input_fd);
}

void write_input(std::uint8_t const* data, std::size_t size) {
  if (ftruncate(input_fd, 0) != 0) std::abort();
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = pwrite(input_fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
}

void read_and_build(std::uint8_t const*, std::size_t) {
  SymbolTable* symbols = new SymbolTable;
  NormNet* net = new NormNet(symbols, MINIMIZE, 0);
  if (EcParse(net, symbols, input_path) == 0) net->build();
}

}  // namespace

int ec_norm_fuzz_one(std::uint8_t const* data, std::size_t size) {
  open_input_file();
  write_input(data, size);
  fuzz_run(read_and_build, data, size);
  return 0;
}
