// Fuzz target: the RIF reader on the input, read to its end twice, once
// with every pragma registered (as yorrel and a full client see it) and once
// with the reset pragma alone (as zorvik reads), with the value readers
// applied to every value.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz_run.h"
#include "rif/rif_reader.h"

namespace {

std::uint8_t const* input_data;
std::size_t input_size;

// Every token takes at least one character, but for the end of a line
// pragma, which leaves its new line for the next token.
void read_all(bool all_pragmas) {
  static char empty[1];
  FILE* stream = input_size ? fmemopen(const_cast<std::uint8_t*>(input_data), input_size, "r")
                            : fmemopen(empty, 1, "r");
  if (!stream) std::abort();
  if (!input_size) std::fgetc(stream);  // an empty stream: at its end at once
  RifReader* reader = new RifReader(stream);
  reader->accept_reset();
  if (all_pragmas) {
    reader->accept_program();
    reader->accept_step();
    reader->accept_inputs();
    reader->accept_outputs();
    reader->accept_outs();
  }
  std::size_t limit = 2 * input_size + 16;
  std::size_t checksum = 0;
  for (std::size_t n = 0;; n++) {
    if (n > limit) {
      std::fprintf(stderr, "rif_fuzz: the reader gives more tokens than the input can hold\n");
      std::abort();
    }
    int kind = reader->next_token();
    if (kind == RIF_EOF) break;
    switch (kind) {
      case RIF_VALUE: {
        char const* text = reader->text();
        int b;
        std::int64_t i;
        double d;
        checksum += std::strlen(text) + RifReader::get_bool(text, &b) + RifReader::get_int(text, &i) +
                    RifReader::get_real(text, &d) + RifReader::is_question_mark(text);
        break;
      }
      case RIF_ERROR:
        checksum += std::strlen(reader->error_text());
        break;
      case RIF_PROGRAM:
        checksum += std::strlen(reader->program_name());
        break;
      case RIF_INPUTS:
      case RIF_OUTPUTS:
        for (int k = 0; k < reader->nb_inputs(); k++) {
          checksum += std::strlen(reader->input_name(k));
          if (reader->input_type(k)) checksum += std::strlen(reader->input_type(k));
        }
        for (int k = 0; k < reader->nb_outputs(); k++) {
          checksum += std::strlen(reader->output_name(k));
          if (reader->output_type(k)) checksum += std::strlen(reader->output_type(k));
        }
        break;
      default:
        break;
    }
  }
  std::fclose(stream);
  if (checksum == 1) std::fputc('\0', stderr);  // keeps the reads from being optimised away
}

void read_twice(std::uint8_t const* data, std::size_t size) {
  input_data = data;
  input_size = size;
  read_all(true);
  read_all(false);
}

}  // namespace

int rif_fuzz_one(std::uint8_t const* data, std::size_t size) {
  fuzz_run(read_twice, data, size);
  return 0;
}
