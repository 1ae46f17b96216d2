#!/usr/bin/env python3
"""sorvel's text of a program reads back as the same program.

For each random program of tests/differential/gen_ec.py (clocked locals,
"when", "current", "pre" and "->" included), sorvel prints its Ormel text;
zorvik must then print, reaction for reaction, the same outputs for that
text as for the ec program, and sorvel must print the text of its own
text unchanged.

  sorvel_roundtrip.py --sorvel S --zorvik Z [--seed N] [--count K]
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "differential"))

import gen_ec  # noqa: E402


def run(cmd, stdin=None):
    r = subprocess.run(cmd, input=stdin, capture_output=True, timeout=60)
    return r.returncode, r.stdout.decode(), r.stderr.decode()


def long_names(prog, text):
    """The program's text with each of its names made 75 characters long."""
    names = [prog.name] + [v.name for v in prog.inputs + prog.locals + prog.outputs]
    pattern = re.compile(r"\b(%s)\b" % "|".join(map(re.escape, names)))
    return pattern.sub(lambda m: (m.group(1) + "_" + "x" * 75)[:75], text)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--sorvel", required=True)
    ap.add_argument("--zorvik", required=True)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--count", type=int, default=100)
    ap.add_argument("--steps", type=int, default=12)
    args = ap.parse_args()
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        for seed in range(args.seed, args.seed + args.count):
            prog = gen_ec.Program(seed, conversions=seed % 2 == 0)
            ec = os.path.join(tmp, "p%d.ec" % seed)
            orl = os.path.join(tmp, "p%d.orl" % seed)
            with open(ec, "w") as f:
                f.write(long_names(prog, prog.ec_text()) if seed % 2 else prog.ec_text())
            rc, text, err = run([args.sorvel, ec])
            if rc != 0:
                print("seed %d: sorvel status %d: %s" % (seed, rc, err))
                failures += 1
                continue
            with open(orl, "w") as f:
                f.write(text)
            rif = prog.rif_text(args.steps).encode()
            want = run([args.zorvik, "-r", ec], rif)
            got = run([args.zorvik, "-r", orl], rif)
            again = run([args.sorvel, orl])
            if got != want:
                print("seed %d: zorvik reads the text otherwise:\n%s\n--- ec gives\n%s\n--- text gives\n%s"
                      % (seed, text, want, got))
                failures += 1
            elif again != (0, text, ""):
                print("seed %d: the text of the text differs:\n%s\n---\n%s" % (seed, text, again))
                failures += 1
    print("%d programs, %d read back otherwise" % (args.count, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
