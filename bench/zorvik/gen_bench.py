#!/usr/bin/env python3
"""Writes one benchmark program twice: as an ec file for the interpreter and
as straight-line C++ that computes the same reactions natively.

usage: gen_bench.py FAMILY N OUT.ec OUT.cpp

FAMILY is one of
  counters  N parallel counters, each an output, reset together when
            the int input is a multiple of 16;
  adder     a chain of N additions from one int input to one output;
  boolnet   N boolean equations over 8 inputs, each reading an earlier
            equation and the previous value of some equation; every
            equation is an output.

Both forms read the same inputs at each step (bench_input below, mirrored
by the C++ side) and print a checksum of the outputs of the last step, so
the two can be compared.
"""
import random
import sys

CHUNK = 100  # statements per native function, to keep compile times sane

NATIVE_MAIN = r'''
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Mirrors bench_input of the interpreter driver.
static uint32_t bench_input(uint32_t step, uint32_t j) {
  uint32_t h = step * 2654435761u ^ (j + 1) * 40503u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

int main(int argc, char** argv) {
  long steps = argc > 1 ? atol(argv[1]) : 1000;
  auto start = std::chrono::steady_clock::now();
  for (long s = 1; s <= steps; ++s) {
    read_inputs(static_cast<uint32_t>(s));
    react();
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  printf("native %s: %ld reactions in %.3f s, %.1f reactions/s, %.3f ns/equation/step, checksum %llu\n",
         PROGRAM, steps, seconds, steps / seconds, seconds * 1e9 / steps / EQUATIONS,
         (unsigned long long)checksum());
  return 0;
}
'''


def chunked(statements, out, prefix):
    """Writes the statements as functions of CHUNK statements and returns
    their names."""
    names = []
    for k in range(0, len(statements), CHUNK):
        name = '%s_%d' % (prefix, k // CHUNK)
        names.append(name)
        out.append('__attribute__((noinline)) static void %s() {' % name)
        out.extend('  ' + s for s in statements[k:k + CHUNK])
        out.append('}')
    return names


def counters(n):
    ec = ['node counters(r: int) returns (%s: int);' % ', '.join('c%d' % i for i in range(n)), 'let']
    for i in range(n):
        ec.append('  c%d = if r mod 16 = 0 then 0 else (0 -> pre(c%d)) + %d;' % (i, i, i + 1))
    ec.append('tel')
    # later masks the previous values at the first instant, without a branch.
    cpp = ['static uint32_t c[%d], pc[%d], later = 0u;' % (n, n), 'static bool reset;',
           'static void read_inputs(uint32_t s) {',
           '  int r = static_cast<int>(bench_input(s, 0) % 1000u - 500u);',
           '  reset = r % 16 == 0;',
           '}']
    body = ['c[%d] = reset ? 0u : (pc[%d] & later) + %du;' % (i, i, i + 1) for i in range(n)]
    names = chunked(body, cpp, 'eqs')
    cpp.append('static void react() {')
    cpp.extend('  %s();' % f for f in names)
    cpp.append('  for (int i = 0; i < %d; ++i) pc[i] = c[i];' % n)
    cpp.append('  later = ~0u;')
    cpp.append('}')
    cpp.append('static uint64_t checksum() { uint64_t s = 0; for (uint32_t v : c) s += v; return s; }')
    return ec, cpp


def adder(n):
    ec = ['node adder(x: int) returns (y: int);']
    ec.append('var %s: int;' % ', '.join('s%d' % i for i in range(1, n)))
    ec.append('let')
    prev = 'x'
    for i in range(1, n):
        ec.append('  s%d = %s + %d;' % (i, prev, i))
        prev = 's%d' % i
    ec.append('  y = %s + %d;' % (prev, n))
    ec.append('tel')
    cpp = ['static uint32_t s[%d], x, y;' % (n + 1),
           'static void read_inputs(uint32_t st) { x = bench_input(st, 0) % 1000u - 500u; }']
    body = ['s[1] = x + 1u;'] + ['s[%d] = s[%d] + %du;' % (i, i - 1, i) for i in range(2, n + 1)]
    names = chunked(body, cpp, 'eqs')
    cpp.append('static void react() {')
    cpp.extend('  %s();' % f for f in names)
    cpp.append('  y = s[%d];' % n)
    cpp.append('}')
    cpp.append('static uint64_t checksum() { return y; }')
    return ec, cpp


def boolnet(n):
    rnd = random.Random(n)
    ops_ec = {'and': 'and', 'or': 'or', 'xor': 'xor'}
    ops_cpp = {'and': '&', 'or': '|', 'xor': '^'}
    ec = ['node boolnet(%s: bool) returns (%s: bool);' % (', '.join('a%d' % j for j in range(8)),
                                                          ', '.join('v%d' % i for i in range(n))), 'let']
    body = []
    for i in range(n):
        a = i % 8
        last = rnd.randrange(n)
        op1 = rnd.choice(list(ops_ec))
        op2 = rnd.choice(list(ops_ec))
        neg = rnd.random() < 0.3
        if i == 0:
            u_ec, u_cpp = 'a%d' % ((a + 3) % 8), 'a[%d]' % ((a + 3) % 8)
        else:
            j = rnd.randrange(max(0, i - 64), i)
            u_ec, u_cpp = 'v%d' % j, 'v[%d]' % j
        if neg:
            u_ec, u_cpp = '(not %s)' % u_ec, '(!%s)' % u_cpp
        ec.append('  v%d = (a%d %s (false -> pre(v%d))) %s %s;' % (i, a, ops_ec[op1], last, ops_ec[op2], u_ec))
        body.append('v[%d] = (a[%d] %s (later & pv[%d])) %s %s;' %
                    (i, a, ops_cpp[op1], last, ops_cpp[op2], u_cpp))
    ec.append('tel')
    cpp = ['static bool v[%d], pv[%d], a[8], later = false;' % (n, n),
           'static void read_inputs(uint32_t s) { for (int j = 0; j < 8; ++j) a[j] = (bench_input(s, j) >> 7) & 1; }']
    names = chunked(body, cpp, 'eqs')
    cpp.append('static void react() {')
    cpp.extend('  %s();' % f for f in names)
    cpp.append('  for (int i = 0; i < %d; ++i) pv[i] = v[i];' % n)
    cpp.append('  later = true;')
    cpp.append('}')
    cpp.append('static uint64_t checksum() { uint64_t s = 0; for (bool b : v) s += b; return s; }')
    return ec, cpp


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    family, n, ec_path, cpp_path = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    gen = {'counters': counters, 'adder': adder, 'boolnet': boolnet}.get(family)
    if gen is None or n < 2:
        sys.exit(__doc__)
    ec, cpp = gen(n)
    with open(ec_path, 'w') as f:
        f.write('\n'.join(ec) + '\n')
    head = ['// Generated by gen_bench.py: %s with %d equations.' % (family, n),
            '#define PROGRAM "%s-%d"' % (family, n), '#define EQUATIONS %d' % n]
    main_parts = NATIVE_MAIN.split('int main', 1)
    with open(cpp_path, 'w') as f:
        f.write('\n'.join(head) + '\n' + main_parts[0] + '\n'.join(cpp) + '\n\nint main' + main_parts[1])


if __name__ == '__main__':
    main()
