#!/usr/bin/env python3
"""The four automaton algorithms agree.

For every fixture program, "-data", "-data2", "-demand" and "-demand2",
each with "-oc5" and "-oc2" and each close strategy "-S1" to "-S4", compile
it; every automaton is read back by the test simulator and run on random
input sequences (that meet the program's assertions), and its outputs must
be those that the program's equations give, reaction by reaction. Each
algorithm's state count must not depend on the format or the strategy; on
programs without assertions whose memories are all boolean, "-data" must
have exactly the reachable memory vectors counted by brute force; the
demand-driven automata are never larger than the data-driven one.

usage: check_algorithms.py BRANNICK [FIXTURE ...]
"""

import os
import random
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import ecsim  # noqa: E402
import ocsim  # noqa: E402

ALGORITHMS = ["-data", "-data2", "-demand", "-demand2"]
FORMATS = ["-oc5", "-oc2"]
STRATEGIES = ["-S1", "-S2", "-S3", "-S4"]


def no_two_a_in_a_row(cur, prev):
    return prev is None or not (cur["a"] and prev["a"])


# name: (input validity given the previous inputs or None, expected states
# by algorithm where the program fixes them)
FIXTURES = {
    "toggle": (None, {"-data": 3, "-data2": 3, "-demand": 2, "-demand2": 2}),
    "btoggle": (None, {}),
    "count3": (None, {"-data": 9, "-demand": 9}),
    "counter": (None, {}),
    "accu": (None, {}),
    "select": (None, {}),
    "assert": (lambda cur, prev: not (cur["a"] and cur["b"]), {}),
    "pulse": (no_two_a_in_a_row, {}),
    "locals": (None, {}),
    "edge": (None, {}),
}


def random_value(rng, ty):
    if ty == "bool":
        return rng.random() < 0.5
    if ty == "int":
        return rng.randint(-3, 6)
    return rng.choice([0.0, 0.5, 1.5, -1.0, 2.25])


def random_sequences(program, valid, rng, count=12, length=25):
    seqs = []
    for _ in range(count):
        seq, prev = [], None
        for _ in range(length):
            for _ in range(100):
                cur = {n: random_value(rng, t) for n, t in program.inputs}
                if valid is None or valid(cur, prev):
                    break
            else:
                raise AssertionError("no valid input found")
            seq.append(cur)
            prev = cur
        seqs.append(seq)
    return seqs


def compile_oc(brannick, source, options, out):
    cmd = [brannick] + options + ["-o", out, source]
    p = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
    if p.returncode != 0:
        raise AssertionError("%s failed (%d):\n%s%s" % (" ".join(cmd), p.returncode,
                                                       p.stdout, p.stderr))
    return ocsim.load(out)


def check_fixture(brannick, name, workdir):
    valid, expected = FIXTURES[name]
    source = os.path.join(HERE, "fixtures", name + ".ec")
    program = ecsim.load(source)
    runner = ecsim.Runner(program)
    rng = random.Random(name)
    seqs = random_sequences(program, valid, rng)
    oracle = [runner.run(seq) for seq in seqs]
    failures = []
    states = {}
    reference = None
    for algo in ALGORITHMS:
        for fmt in FORMATS:
            for strategy in STRATEGIES:
                label = "%s %s %s %s" % (name, algo, fmt, strategy)
                out = os.path.join(workdir, "%s%s%s%s.oc" % (name, algo, fmt, strategy))
                try:
                    aut = compile_oc(brannick, source, [algo, fmt, strategy], out)
                    traces = [ocsim.run(aut, seq) for seq in seqs]
                    if reference is None:
                        reference = traces
                    for seq, want, ref, got in zip(seqs, oracle, reference, traces):
                        for step, (w, r, g) in enumerate(zip(want, ref, got)):
                            # A nil value of the equations may come out as
                            # anything, but the same in every automaton.
                            w = {k: (r[k] if v is None else v) for k, v in w.items()}
                            if g != w or g != r:
                                raise AssertionError("reaction %d: got %s, want %s (inputs %s)"
                                                     % (step, g, w, seq[:step + 1]))
                except (AssertionError, ocsim.OcError) as e:
                    failures.append("%s: %s" % (label, e))
                    continue
                states.setdefault(algo, set()).add(aut.nb_states)
    for algo, counts in states.items():
        if len(counts) != 1:
            failures.append("%s %s: state count depends on format or strategy: %s"
                            % (name, algo, sorted(counts)))
    count = {a: min(c) for a, c in states.items()}
    for algo, n in expected.items():
        if count.get(algo) != n:
            failures.append("%s %s: %s states, want %d" % (name, algo, count.get(algo), n))
    boolean = all(t == "bool" for _, t in program.inputs) and not program.asserts
    want = None
    if boolean and "-data" in count:
        want = runner.reachable_vectors()
        if want is not None and count["-data"] != want:
            failures.append("%s -data: %d states, %d reachable memory vectors"
                            % (name, count["-data"], want))
    for algo in ("-demand", "-demand2"):
        if algo in count and "-data" in count and count[algo] > count["-data"]:
            failures.append("%s %s: %d states, more than -data's %d"
                            % (name, algo, count[algo], count["-data"]))
    print("%-8s states %s" % (name + ("*" if boolean and want is not None else ""), " ".join("%s=%d" % (a, count[a]) for a in ALGORITHMS
                                             if a in count)))
    return failures


def main(argv):
    brannick = argv[1]
    names = argv[2:] or sorted(FIXTURES)
    failures = []
    with tempfile.TemporaryDirectory() as workdir:
        for name in names:
            failures += check_fixture(brannick, name, workdir)
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
