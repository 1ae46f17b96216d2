// The libFuzzer entry of one target, chosen at compile time.
#include "fuzz_run.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_warm_up();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  return FUZZ_TARGET(data, size);
}
