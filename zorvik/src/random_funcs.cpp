#include "zorvik/random_funcs.h"

#include <cstdlib>

// Unsigned arithmetic keeps every pair of bounds free of overflow; for bounds
// of 32-bit values, which is all the items pass, it is the plain signed sum.
long random_int(long lo, long hi) {
  long modulus = static_cast<long>(static_cast<unsigned long>(hi) - static_cast<unsigned long>(lo) + 1ul);
  if (modulus == 0) return lo;
  long r = random() % modulus;
  return static_cast<long>(static_cast<unsigned long>(lo) + static_cast<unsigned long>(r));
}

int random_bool(int) { return static_cast<int>(random() & 1); }
