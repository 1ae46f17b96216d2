// Runs one fuzz input in the fuzzer's own process as if it were a process of
// its own: a fatal error of the system (exit, status 1 by design) ends the
// run instead of the fuzzer, and everything the run allocated or opened is
// released afterwards, since the libraries keep their structures until the
// process ends.
#ifndef ORMEL_FUZZ_RUN_H
#define ORMEL_FUZZ_RUN_H

#include <cstddef>
#include <cstdint>

using FuzzBody = void (*)(std::uint8_t const* data, std::size_t size);

// Runs body on the input. Returns -1 when the body returned, or the status
// it passed to exit. A status other than 1 aborts: only 1 is a designed end.
int fuzz_run(FuzzBody body, std::uint8_t const* data, std::size_t size);

// Creates the process-wide objects that the libraries make on first use, so
// that no run allocates one and frees it under the next run's feet.
void fuzz_warm_up();

// The targets, shared by the libFuzzer entries and the replay driver.
int ec_norm_fuzz_one(std::uint8_t const* data, std::size_t size);
int rif_fuzz_one(std::uint8_t const* data, std::size_t size);
int oc_fuzz_one(std::uint8_t const* data, std::size_t size);
int iop_fuzz_one(std::uint8_t const* data, std::size_t size);
int prandel_fuzz_one(std::uint8_t const* data, std::size_t size);

#endif
