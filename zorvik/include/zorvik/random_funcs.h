// The predefined random functions bound to "random_int" and "random_bool".
// Both draw from the platform's random(), which nothing seeds, so every
// process produces the same sequence.
#ifndef ZORVIK_RANDOM_FUNCS_H
#define ZORVIK_RANDOM_FUNCS_H

// lo + random() % (hi - lo + 1); with a zero modulus (hi = lo - 1) it is lo.
long random_int(long lo, long hi);
// random() & 1; the argument is ignored.
int random_bool(int x);

#endif
