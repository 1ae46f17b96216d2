#!/usr/bin/env python3
"""Runs two brannick binaries on the same programs with every algorithm,
control choice and listing option, and reports every run whose standard
output, standard error, exit status or oc file differ.

  same_outputs.py REFERENCE CANDIDATE FILE.ec|DIR ... [--jobs N] [--gen BENCH]

--gen adds generated shift registers, integer counters, adders and boolean
counters of a few sizes, written by BENCH --emit (the built
bench/brannick/brannick_algorithms_bench). Both binaries run
under the name "brannick" in a fresh directory, so the usage lines and the
file names in messages read the same. Exit status 1 when some run differs.
"""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

ALGORITHMS = [["-data"], ["-data2"], ["-demand"], ["-demand", "-noss"]]
CONTROLS = [["-0"], ["-0.5"], ["-1"], ["-2"]]
EXTRAS = [
    ["-oc2"], ["-v"], ["-vv", "-demand"], ["-vv", "-data2"], ["-tgact"], ["-tgact", "-data2"],
    ["-tgact", "-1"], ["-tmodel"], ["-tmodel", "-0"], ["-causal"], ["-causal", "-sink"],
    ["-const"], ["-merge"], ["-S1"], ["-S3"], ["-S4"], ["-min"], ["-nomin"], ["-pure"],
    ["-states", "3"], ["-demand", "-causal"], ["-data2", "-causal", "-sink"],
]


def option_sets():
    for a in ALGORITHMS:
        for c in CONTROLS:
            yield a + c
    yield from EXTRAS


def run(binary_dir, source, options):
    work = tempfile.mkdtemp(prefix="same_outputs_")
    try:
        shutil.copy(source, os.path.join(work, "in.ec"))
        p = subprocess.run(["brannick"] + options + ["-o", "out.oc", "in.ec"],
                           executable=os.path.join(binary_dir, "brannick"), cwd=work, capture_output=True, timeout=600)
        oc = b""
        if os.path.exists(os.path.join(work, "out.oc")):
            with open(os.path.join(work, "out.oc"), "rb") as f:
                oc = f.read()
        return p.returncode, p.stdout, p.stderr, oc
    except subprocess.TimeoutExpired:
        return "timeout", b"", b"", b""
    finally:
        shutil.rmtree(work, ignore_errors=True)


def compare(dirs, source, options):
    a = run(dirs[0], source, options)
    b = run(dirs[1], source, options)
    if a == b:
        return None
    parts = [name for name, x, y in zip(("status", "stdout", "stderr", "oc file"), a, b) if x != y]
    return "%s %s: %s differ" % (source, " ".join(options), ", ".join(parts))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("reference")
    ap.add_argument("candidate")
    ap.add_argument("inputs", nargs="+")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--gen", metavar="BENCH")
    args = ap.parse_args()

    sources = []
    for i in args.inputs:
        if os.path.isdir(i):
            sources += sorted(os.path.join(i, f) for f in os.listdir(i) if f.endswith(".ec"))
        else:
            sources.append(i)
    holder = tempfile.mkdtemp(prefix="same_outputs_bin_")
    try:
        dirs = []
        for k, binary in enumerate((args.reference, args.candidate)):
            d = os.path.join(holder, str(k))
            os.mkdir(d)
            os.symlink(os.path.abspath(binary), os.path.join(d, "brannick"))
            dirs.append(d)
        if args.gen:
            bench = os.path.abspath(args.gen)
            for kind, sizes in (("shift", (1, 7, 60)), ("counter", (1, 9, 70)), ("adder", (2, 8, 50)),
                                ("bits", (1, 3, 6))):
                for n in sizes:
                    path = os.path.join(holder, "%s%d.ec" % (kind, n))
                    with open(path, "wb") as f:
                        f.write(subprocess.run([bench, "--emit", kind, str(n)], check=True,
                                               capture_output=True).stdout)
                    sources.append(path)
        jobs = [(s, o) for s in sources for o in option_sets()]
        failures = []
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for r in pool.map(lambda j: compare(dirs, *j), jobs):
                if r:
                    failures.append(r)
                    print(r, flush=True)
        print("%d runs, %d differ" % (len(jobs), len(failures)))
        return 1 if failures else 0
    finally:
        shutil.rmtree(holder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
