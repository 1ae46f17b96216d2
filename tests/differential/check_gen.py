#!/usr/bin/env python3
"""Checks the random program generator against the ec reader: every
generated program must read without error (tarvex_ec -orl), and the type
and clock that the network infers for each definition must be the declared
ones (tarvex_ec -types), which is what well-typed and well-clocked mean. A
definition that is one constant stays on the base clock, wherever it
stands: its leaf is shared by every use of the constant.

  check_gen.py TARVEX_EC [--seed N] [--count K]
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_ec  # noqa: E402


def wanted_clock(v):
    if v.clock is None or re.fullmatch(r"\(*(true|false|[\d.]+)\)*", v.definition.strip()):
        return "true"
    return v.clock.name


def check(driver, program, path):
    problems = []
    r = subprocess.run([driver, "-orl", path], capture_output=True, timeout=60)
    if r.returncode != 0 or r.stderr:
        problems.append("-orl status %d: %s%s" % (r.returncode, r.stdout.decode()[-400:],
                                                    r.stderr.decode()[-400:]))
        return problems
    r = subprocess.run([driver, "-types", path], capture_output=True, timeout=60)
    if r.returncode != 0:
        return ["-types status %d: %s" % (r.returncode, r.stderr.decode()[-400:])]
    inferred = {}
    for line in r.stdout.decode().splitlines():
        m = re.match(r"^(\w+) : (\w+) on (\w+)$", line)
        if m:
            inferred[m.group(1)] = (m.group(2), m.group(3))
    for v in program.order:
        want = (v.typ, wanted_clock(v))
        got = inferred.get(v.name)
        if got != want:
            problems.append("%s: declared %s on %s, inferred %s" % (v.name, want[0], want[1], got))
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("driver")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--count", type=int, default=300)
    args = ap.parse_args()
    passed = failed = 0
    with tempfile.TemporaryDirectory(prefix="check_gen-") as tmp:
        for seed in range(args.seed, args.seed + args.count):
            program = gen_ec.Program(seed, **gen_ec.driver_options(seed))
            path = os.path.join(tmp, "p%d.ec" % seed)
            with open(path, "w") as f:
                f.write(program.ec_text())
            problems = check(args.driver, program, path)
            if problems:
                failed += 1
                print("FAIL seed %d" % seed)
                for p in problems:
                    print("    " + p)
                print("    " + program.ec_text().replace("\n", "\n    "))
            else:
                passed += 1
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
