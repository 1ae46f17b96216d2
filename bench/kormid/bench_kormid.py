#!/usr/bin/env python3
"""Times kormid on generated programs of 10^3, 10^4 and 10^5 equations and
prints the wall time and peak memory of each run, with the growth from the
size before.

  bench_kormid.py --kormid K --runner R [--loader L] [--sizes 1000 10000 100000]

R is run_measured, built beside this script: it runs each program and
reports its time and peak memory.
The shapes: a wide boolean network (every equation an output reading an
earlier one and the previous value of another) and a shift register (a
chain of "pre"). With --loader (bench_tarvex_norm), the time of loading
and analysing each program is measured apart, so that what kormid's own
writing costs shows on its own line.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile


def boolnet(n):
    """n boolean equations over 8 inputs; the same recurrence as the
    network library's benchmark."""
    r = n

    def nxt(m):
        nonlocal r
        r = (r * 1103515245 + 12345) & 0xFFFFFFFF
        return (r >> 8) % m

    ops = ["and", "or", "xor"]
    out = ["node boolnet(%s: bool) returns (%s: bool);" % (
        ", ".join("a%d" % j for j in range(8)), ", ".join("v%d" % i for i in range(n))), "let"]
    for i in range(n):
        last, op1, op2, neg = nxt(n), ops[nxt(3)], ops[nxt(3)], nxt(10) < 3
        u = "a%d" % ((i % 8 + 3) % 8) if i == 0 else "v%d" % (i - 1 - nxt(min(i, 64)))
        out.append("  v%d = (a%d %s (false -> pre(v%d))) %s %s;" % (
            i, i % 8, op1, last, op2, "(not %s)" % u if neg else u))
    out.append("tel")
    return "\n".join(out) + "\n"


def shift(n):
    out = ["node shift(i: bool) returns (o: bool);",
           "var %s: bool;" % ", ".join("s%d" % k for k in range(1, n + 1)),
           "let", "  s1 = pre i;"]
    out += ["  s%d = pre s%d;" % (k, k - 1) for k in range(2, n + 1)]
    out += ["  o = s%d;" % n, "tel"]
    return "\n".join(out) + "\n"


def timed(runner, cmd, cwd):
    """(seconds, peak MiB) of one run."""
    r = subprocess.run([runner] + cmd, cwd=cwd, capture_output=True, timeout=3600)
    seconds, peak, status = r.stdout.split()
    if r.returncode != 0 or status != b"0":
        sys.exit("%s: status %s" % (" ".join(cmd), status.decode()))
    return float(seconds), int(peak) / 1024.0


def loading_time(loader, ec):
    """What loading and analysing the program take, as the network
    library's benchmark measures them."""
    out = subprocess.run([loader, "-file", ec], capture_output=True, check=True).stdout.decode()
    m = re.search(r"interface\s+([\d.]+) s\s+controls\s+([\d.]+) s", out)
    return float(m.group(1)) + float(m.group(2))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--kormid", required=True)
    ap.add_argument("--runner", required=True, help="run_measured")
    ap.add_argument("--loader", help="bench_tarvex_norm, to time the loading apart")
    ap.add_argument("--sizes", type=int, nargs="+", default=[1000, 10000, 100000])
    ap.add_argument("--repeat", type=int, default=3, help="runs per program; the fastest counts")
    args = ap.parse_args()
    # The programs run in a scratch directory.
    for tool in ("kormid", "runner", "loader"):
        if getattr(args, tool):
            setattr(args, tool, os.path.abspath(getattr(args, tool)))
    with tempfile.TemporaryDirectory() as work:
        for name, make in (("boolnet", boolnet), ("shift", shift)):
            before = None
            for n in args.sizes:
                ec = os.path.join(work, "%s.ec" % name)
                with open(ec, "w") as f:
                    f.write(make(n))
                seconds, peak = min(timed(args.runner, [args.kormid, ec], work)
                                    for _ in range(args.repeat))
                line = "kormid %-8s %7d eqs: %8.3f s  peak %7.1f MiB" % (name, n, seconds, peak)
                writing = None
                if args.loader:
                    loading = min(loading_time(args.loader, ec) for _ in range(args.repeat))
                    writing = seconds - loading
                    line += "  (loading %.3f s, writing %.3f s)" % (seconds - writing, writing)
                if before:
                    line += "  x%.1f" % (seconds / before[0])
                    if writing is not None and before[1] > 0:
                        line += " (writing x%.1f)" % (writing / before[1])
                    line += " for x%d equations" % (n // before[2])
                print(line, flush=True)
                before = (seconds, writing, n)
    return 0


if __name__ == "__main__":
    sys.exit(main())
