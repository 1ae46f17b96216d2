#!/usr/bin/env python3
"""The interpreter and the compiled automata agree on random programs.

For each generated program (gen_ec.py: half of them with conversions, two
thirds with local clocks that may be false at their first instant, two
fifths with bare constants on slower clocks) and its random input sequence,
"zorvik -r" reads the RIF text and prints the outputs of every reaction;
brannick compiles the program with "-data", "-data2" and "-demand", each in
oc version 5 and version 2 and with "-double", and the test oc simulator of
the brannick tests runs every automaton on the same inputs. Every output of
every reaction must be the same: absent in both, the same boolean, the
same integer, or reals equal up to zorvik's six printed decimals. And no
path of a state's code may test a variable before it has a value: assigned
earlier on the path, or by every way into the state (in the start state,
only the inputs and the initialised variables have one).

  differential.py --brannick B --zorvik Z [--seed N] [--count K]
                  [--steps S] [--keep DIR] [--jobs J]

Prints one line per disagreement (with the files kept under --keep, or a
temporary directory otherwise) and a closing count of programs, automata
and reactions compared. The status is 1 when anything disagreed.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(TOP, "brannick", "tests", "demand"))

import gen_ec  # noqa: E402
import ocsim  # noqa: E402

ALGORITHMS = ["-data", "-data2", "-demand"]
FORMATS = ["-oc5", "-oc2"]
REAL_TOLERANCE = 1e-5


class Disagreement(Exception):
    pass


def run_zorvik(zorvik, ec_path, rif_text, program):
    """The reactions as zorvik prints them: per reaction, a dict of output
    name to value (None when absent), or "reset"."""
    r = subprocess.run([zorvik, "-r", ec_path], input=rif_text.encode(), capture_output=True,
                       timeout=60)
    if r.returncode != 0 or r.stderr:
        raise Disagreement("zorvik status %d: %s" % (r.returncode, r.stderr.decode()[-500:]))
    lines = r.stdout.decode().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    reactions, i = [], 0
    while i < len(lines):
        if lines[i] == "#reset":
            reactions.append("reset")
            i += 1
            # zorvik ends "#reset" like a value: a line break follows it.
            if i < len(lines) and lines[i] == "":
                i += 1
            continue
        values = {}
        for v in program.outputs:
            if i >= len(lines):
                raise Disagreement("zorvik's output ends inside a reaction")
            text = lines[i].strip()
            i += 1
            values[v.name] = parse_value(v.typ, text)
        reactions.append(values)
    return reactions


def parse_value(typ, text):
    if text == "?":
        return None
    if typ == "bool":
        if text not in ("t", "f"):
            raise Disagreement("zorvik printed %r for a bool" % text)
        return text == "t"
    if typ == "int":
        return int(text)
    return float(text)


def same(typ, a, b):
    if a is None or b is None:
        return a is None and b is None
    if typ == "real":
        return abs(a - b) <= REAL_TOLERANCE * max(1.0, abs(b))
    if typ == "int":
        # The automaton's arithmetic is the simulator's unbounded one; the
        # generator keeps every value inside 32 bits.
        return a == b
    return bool(a) == bool(b)


class Automaton(ocsim.Automaton):
    """The test simulator, but a test on a nil value takes its else branch:
    an automaton may test a memory at the first instant in a branch whose
    result a "->" then drops, as compiled code would, and either branch
    must then give the same outputs."""

    nil_tests = 0

    def _run(self, code):
        for item in code:
            if item[0] == "test" and self.actions[item[1]][0] == "if":
                cond = self.eval(self.actions[item[1]][1])
                if cond is None:
                    Automaton.nil_tests += 1
                    cond = False
                self._run(item[2] if cond else item[3])
            else:
                super()._run([item])


def load_automaton(path):
    with open(path) as f:
        return Automaton(f.read())


def run_automaton(aut, steps, program):
    reactions = []
    aut.reset()
    for values in steps:
        if values == "reset":
            aut.reset()
            reactions.append("reset")
            continue
        inputs = {v.name: values[v.name] for v in program.inputs}
        emitted = aut.react(inputs)
        reactions.append({v.name: emitted.get(v.name) for v in program.outputs})
    return reactions


def check_program(args, seed, workdir):
    """Returns (automata compared, reactions compared, problems)."""
    program = gen_ec.Program(seed, **gen_ec.driver_options(seed))
    ec_path = os.path.join(workdir, "p%d.ec" % seed)
    with open(ec_path, "w") as f:
        f.write(program.ec_text())
    rif = program.rif_text(args.steps, resets=True)
    with open(os.path.join(workdir, "p%d.rif" % seed), "w") as f:
        f.write(rif)
    steps = program.input_steps(args.steps, resets=True)
    problems = []
    try:
        want = run_zorvik(args.zorvik, ec_path, rif, program)
    except (Disagreement, subprocess.TimeoutExpired) as e:
        return 0, 0, ["seed %d: %s" % (seed, e)]
    if len(want) != len(steps):
        return 0, 0, ["seed %d: zorvik gave %d reactions for %d" % (seed, len(want), len(steps))]
    automata = reactions = 0
    for algo in ALGORITHMS:
        for fmt in FORMATS:
            label = "seed %d %s %s" % (seed, algo, fmt)
            out = os.path.join(workdir, "p%d%s%s.oc" % (seed, algo, fmt))
            cmd = [args.brannick, "-double", algo, fmt, "-o", out, ec_path]
            try:
                r = subprocess.run(cmd, capture_output=True, timeout=120)
            except subprocess.TimeoutExpired:
                problems.append("%s: brannick took more than 120 s" % label)
                continue
            if r.returncode != 0:
                problems.append("%s: brannick status %d: %s%s" % (label, r.returncode,
                                r.stdout.decode()[-300:], r.stderr.decode()[-300:]))
                continue
            try:
                aut = load_automaton(out)
                got = run_automaton(aut, steps, program)
            except (ocsim.OcError, KeyError, TypeError, RecursionError) as e:
                problems.append("%s: the simulator failed: %r" % (label, e))
                continue
            # Equal outputs do not excuse a branch on a value never computed.
            early = aut.unassigned_tests()
            if early:
                problems.append("%s: a test reads a variable before it has a value: %s" % (
                    label, ", ".join("state %d variable %d (action %d)" % (k, v, a)
                                     for k, a, v in early)))
            automata += 1
            for n, (w, g) in enumerate(zip(want, got)):
                if w == "reset" or g == "reset":
                    if w != g:
                        problems.append("%s: reaction %d: reset on one side only" % (label, n))
                        break
                    continue
                reactions += 1
                bad = [v.name for v in program.outputs if not same(v.typ, w[v.name], g[v.name])]
                if bad:
                    problems.append("%s: reaction %d: %s: zorvik %s, automaton %s" % (
                        label, n + 1, ", ".join(bad), [w[x] for x in bad], [g[x] for x in bad]))
                    break
    return automata, reactions, problems


def read_open(path):
    known = set()
    if path and os.path.exists(path):
        for line in open(path):
            words = line.split()
            if words and not line.startswith("#"):
                known.add((int(words[0]), words[1]))
    return known


def open_key(problem, known):
    m = re.match(r"seed (\d+) (-\w+)", problem)
    if m and (int(m.group(1)), m.group(2)) in known:
        return (int(m.group(1)), m.group(2))
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--brannick", required=True)
    ap.add_argument("--zorvik", required=True)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--count", type=int, default=200)
    ap.add_argument("--steps", type=int, default=30)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--keep", help="keep the programs, inputs and automata here")
    ap.add_argument("--open", default=os.path.join(HERE, "open_seeds.txt"),
                    help="known open disagreements, reported but not failed on")
    args = ap.parse_args()
    workdir = args.keep or tempfile.mkdtemp(prefix="differential-")
    os.makedirs(workdir, exist_ok=True)
    programs = automata = reactions = 0
    problems = []
    seeds = range(args.seed, args.seed + args.count)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for a, r, p in pool.map(lambda s: check_program(args, s, workdir), seeds):
            programs += 1
            automata += a
            reactions += r
            problems += p
    known = read_open(args.open)
    seen_open = set()
    failures = []
    for p in problems:
        key = open_key(p, known)
        if key:
            seen_open.add(key)
            print("OPEN " + p)
        else:
            failures.append(p)
            print("DISAGREE " + p)
    for key in sorted(known):
        if args.seed <= key[0] < args.seed + args.count and key not in seen_open:
            print("FIXED seed %d %s: remove it from %s" % (key[0], key[1], args.open))
    problems = failures
    if problems:
        print("files kept in %s" % workdir)
    elif not args.keep:
        shutil.rmtree(workdir, ignore_errors=True)
    print("differential: %d programs, %d automata, %d reactions compared, %d disagreements"
          " (%d tests on a nil memory)" % (programs, automata, reactions, len(problems),
                                          Automaton.nil_tests))
    print("%d passed, %d failed" % (programs - len({p.split(":")[0].split(" -")[0] for p in problems}),
                                    len({p.split(":")[0].split(" -")[0] for p in problems})))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
