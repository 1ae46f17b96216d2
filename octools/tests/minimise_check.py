#!/usr/bin/env python3
"""A minimised automaton reacts like the original.

For every program of the compiler's demand fixtures, compile it (without
network minimisation, so that equivalent states remain) to oc5 and oc2,
minimise each with both algorithms (and "-norm" for oc2), run the original
and the minimised automata on the same random input sequences with the test
simulator and require the same outputs at every reaction. Both algorithms
must find the same number of classes, never more states than the original.

usage: minimise_check.py BRANNICK WENDRAK DEMAND_TEST_DIR
"""

import os
import random
import subprocess
import sys
import tempfile


def run(cmd):
    p = subprocess.run(cmd, capture_output=True, text=True, timeout=120)
    if p.returncode != 0:
        raise AssertionError("%s failed (%d):\n%s%s" % (" ".join(cmd), p.returncode, p.stdout, p.stderr))
    return p


def main(argv):
    brannick, wendrak, demand = argv[1], argv[2], argv[3]
    sys.path.insert(0, demand)
    import check_algorithms  # noqa: E402
    import ecsim  # noqa: E402
    import ocsim  # noqa: E402

    failures = 0
    work = tempfile.mkdtemp(prefix="wendrak_check_", dir=".")
    for name, (valid, _) in sorted(check_algorithms.FIXTURES.items()):
        source = os.path.join(demand, "fixtures", name + ".ec")
        program = ecsim.load(source)
        seqs = check_algorithms.random_sequences(program, valid, random.Random(name))
        counts = set()
        for fmt in ["-oc5", "-oc2"]:
            original = os.path.join(work, "%s%s.oc" % (name, fmt))
            try:
                run([brannick, "-data", "-nomin", fmt, "-o", original, source])
                base = ocsim.load(original)
                want = [ocsim.run(base, seq) for seq in seqs]
                variants = [["-1"], ["-2"]] + ([["-norm"], ["-2", "-norm"]] if fmt == "-oc2" else [])
                for options in variants:
                    out = os.path.join(work, "%s%s%s_min.oc" % (name, fmt, "".join(options)))
                    run([wendrak] + options + ["-o", out, original])
                    aut = ocsim.load(out)
                    if aut.nb_states > base.nb_states:
                        raise AssertionError("%s: %d states from %d" % (options, aut.nb_states, base.nb_states))
                    counts.add(aut.nb_states)
                    got = [ocsim.run(aut, seq) for seq in seqs]
                    for seq, w, g in zip(seqs, want, got):
                        for step, (wr, gr) in enumerate(zip(w, g)):
                            if wr != gr:
                                raise AssertionError("%s reaction %d: got %s, want %s (inputs %s)"
                                                     % (options, step, gr, wr, seq[:step + 1]))
                print("%s %s: %d states" % (name, fmt, base.nb_states))
            except (AssertionError, ocsim.OcError) as e:
                print("FAIL %s %s: %s" % (name, fmt, e))
                failures += 1
        if len(counts) > 1:
            print("FAIL %s: class counts differ: %s" % (name, sorted(counts)))
            failures += 1
        else:
            print("%s minimised: %s" % (name, sorted(counts)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
