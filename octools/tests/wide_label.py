#!/usr/bin/env python3
"""An automaton whose transitions test 300 inputs of 60-character names,
and a check that a drawing holds every name.
usage: wide_label.py oc > FILE.oc | wide_label.py check FILE.svg"""

import sys

# The first input holds a backslash; the others differ in their first
# characters, so that each name is found on its own.
NAMES = ["a\\b"] + ["n%03d" % i + "v" * 56 for i in range(1, 301)]


def write_oc():
    # State 0 goes to state 1 when every input is present and stays
    # otherwise; state 1 goes back to 0. Every label names every input.
    n = len(NAMES)
    print("oc5:\nmodule: m\\\nsignals: %d" % n)
    for i, name in enumerate(NAMES):
        print("%d: input:%s %d - pure:" % (i, name, i))
    print("states: 2\nstartpoint: 0")
    print("0: " + " ".join("%d (" % i for i in range(n)) + " <1> " + ")( <0> )" * n)
    print("1: <0>\nend:")


def check(svg):
    text = open(svg, encoding="utf-8").read()
    missing = [name for name in NAMES if name not in text]
    if missing:
        print("missing: " + " ".join(missing))
        return 1
    print("%d names drawn" % len(NAMES))
    return 0


if __name__ == "__main__":
    if sys.argv[1:] == ["oc"]:
        write_oc()
    elif len(sys.argv) == 3 and sys.argv[1] == "check":
        sys.exit(check(sys.argv[2]))
    else:
        sys.exit(__doc__)
