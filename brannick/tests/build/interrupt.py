#!/usr/bin/env python3
"""Interrupts a long data-driven build and checks what it leaves.

    interrupt.py BRANNICK

Writes an n-bit counter with an enable input (2^n states), puts an old
cnt.oc in place, starts "BRANNICK -v -states 1000000 cnt.ec", sends SIGINT
as soon as the first state's progress line appears (the interrupt handler
is installed by then), and checks that the run ends with status 1, that
cnt.oc still holds the old text, that no backup was made and that no
temporary file is left in the directory.
"""

import os
import signal
import subprocess
import sys

BITS = 18


def counter_program(n):
    lines = ["node cnt(e: bool) returns (o: bool);",
             "var " + "; ".join("b%d: bool" % i for i in range(n)) + ";",
             "let"]
    for i in range(n):
        carry = " and ".join(["e"] + ["pre b%d" % j for j in range(i)])
        lines.append("  b%d = false -> if %s then not pre b%d else pre b%d;" % (i, carry, i, i))
    lines.append("  o = " + " and ".join("b%d" % i for i in range(n)) + ";")
    lines.append("tel")
    return "\n".join(lines) + "\n"


def main(argv):
    brannick = argv[0]
    with open("cnt.ec", "w") as f:
        f.write(counter_program(BITS))
    with open("cnt.oc", "w") as f:
        f.write("old\n")
    before = set(os.listdir("."))
    proc = subprocess.Popen([brannick, "-v", "-states", "1000000", "cnt.ec"],
                            stderr=subprocess.PIPE, stdout=subprocess.DEVNULL)
    seen = b""
    while b"state no" not in seen:
        chunk = proc.stderr.read1(4096)
        if not chunk:
            print("the build ended before its first state: %r" % seen[-200:])
            return 1
        seen += chunk
    proc.send_signal(signal.SIGINT)
    proc.stderr.close()
    status = proc.wait()
    faults = []
    if status != 1:
        faults.append("status %d instead of 1" % status)
    with open("cnt.oc") as f:
        if f.read() != "old\n":
            faults.append("cnt.oc was changed")
    left = set(os.listdir(".")) - before
    if left:
        faults.append("left behind: %s" % ", ".join(sorted(left)))
    for fault in faults:
        print(fault)
    if not faults:
        print("interrupted: old file kept")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
