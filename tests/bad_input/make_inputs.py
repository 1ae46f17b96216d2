#!/usr/bin/env python3
"""Writes the malformed inputs of the bad-input table into a directory:

  make_inputs.py truncations FIXTURE DIR   FIXTURE cut at every token boundary
  make_inputs.py random DIR                random bytes, seeded, a few sizes
  make_inputs.py nul DIR                   NUL bytes alone and inside a program
  make_inputs.py long_ident DIR            an identifier of 100000 characters
  make_inputs.py long_expr DIR             an expression of 200000 terms
  make_inputs.py long_chain DIR            200000 definitions, each on the last
  make_inputs.py wide_state DIR            an oc state of 110000 actions
  make_inputs.py nested DIR                10000 nested parentheses
"""

import os
import random
import re
import sys

# Tokens of ec text, comments and blanks included, so that the pieces
# joined give back the file.
TOKEN = re.compile(r"\(\*.*?(\*\)|\Z)|--[^\n]*|\s+|[A-Za-z_][A-Za-z0-9_]*|"
                   r"[0-9]+(\.[0-9]*)?([eE][+-]?[0-9]+)?|->|>=|=>|<=|<>|\*\*|.", re.S)

HEADER = "node big(a: int) returns (y: int);\nlet\n  y = "


def write(directory, name, data):
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def truncations(fixture, directory):
    text = open(fixture).read()
    cuts, pos = [], 0
    for m in TOKEN.finditer(text):
        pos = m.end()
        if not m.group(0).isspace():
            cuts.append(pos)
    for n, cut in enumerate([0] + cuts[:-1]):
        write(directory, "cut%04d.ec" % n, text[:cut])


def random_bytes(directory):
    rng = random.Random(12)
    for n, size in enumerate([1, 7, 64, 512, 4096, 65536]):
        write(directory, "random%d.ec" % n, bytes(rng.randrange(256) for _ in range(size)))
    # Printable noise gets further into the grammar.
    alphabet = "abcdefxyz0123456789 ()*+-/<>=;:,.#&%\n\t"
    for n in range(6):
        write(directory, "noise%d.ec" % n, "".join(rng.choice(alphabet) for _ in range(2000)))


def nul(directory):
    write(directory, "nul_only.ec", b"\0" * 16)
    write(directory, "nul_inside.ec", HEADER.encode() + b"a\0 + 1;\ntel\n")


def main():
    kind = sys.argv[1]
    directory = sys.argv[-1]
    os.makedirs(directory, exist_ok=True)
    if kind == "truncations":
        truncations(sys.argv[2], directory)
    elif kind == "random":
        random_bytes(directory)
    elif kind == "nul":
        nul(directory)
    elif kind == "long_ident":
        name = "x" * 100000
        write(directory, "long_ident.ec",
              "node n(%s: int) returns (y: int);\nlet\n  y = %s;\ntel\n" % (name, name))
    elif kind == "long_expr":
        write(directory, "long_expr.ec", HEADER + " + ".join(["a"] * 200000) + ";\ntel\n")
    elif kind == "long_chain":
        n = 200000
        names = ", ".join("x%d" % i for i in range(1, n + 1))
        lines = "".join("  x%d = x%d + 1;\n" % (i + 1, i) for i in range(1, n))
        write(directory, "long_chain.ec", "node big(a: int) returns (y: int);\nvar %s: int;\n"
              "let\n  x1 = a;\n%s  y = x%d;\ntel\n" % (names, lines, n))
    elif kind == "wide_state":
        n = 110000
        write(directory, "wide_state.oc", "oc5:\nmodule: W\n\nsignals: 1\n   0: output:O - single:0\n"
              "end:\n\nactions: 1\n   0: output: 0\nend:\n\nstates: 1\nstartpoint: 0\n"
              "calls: %d\n0:%s\n\nend:\n\nendmodule:\n" % (n, " 0" * n))
    elif kind == "nested":
        write(directory, "nested.ec", HEADER + "(" * 10000 + "a" + ")" * 10000 + ";\ntel\n")
    else:
        sys.exit("unknown kind " + kind)


if __name__ == "__main__":
    main()
