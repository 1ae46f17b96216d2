#!/usr/bin/env python3
"""kormid's circuits, as yosys and ABC read them, compute what zorvik does.

Each program (the fixture files given, then random boolean programs of the
differential generator, with memories on slower clocks) goes through
kormid; yosys ("read_blif; check -assert", then mapped to an AIGER file)
and ABC ("read_blif; strash; write_aiger") each turn the BLIF file into an
and-inverter graph with latches, which is simulated here on random inputs.
Every boolean output, found by its name, must give zorvik's value at every
reaction; a reader that refuses the file fails the program.

  blif_sim.py --kormid K --zorvik Z [--seed N] [--count C] [--steps S]
              [--jobs J] [FIXTURE.ec ...]
"""

import os
import random
import subprocess
import sys
import tempfile

import ec_io


class Aig:
    """An AIGER graph, ASCII or binary, with its symbol table."""

    def __init__(self, data):
        self.inputs, self.latches, self.outputs, self.ands = [], [], [], {}
        self.names = {}  # ("i" | "l" | "o", index) -> name
        text = data.split(b"\n", 1)
        head = text[0].split()
        kind = head[0]
        m, ni, nl, no, na = (int(x) for x in head[1:6])
        nb = int(head[6]) if len(head) > 6 else 0
        rest = text[1]
        pos = 0

        def line():
            nonlocal pos
            end = rest.index(b"\n", pos)
            words = rest[pos:end].split()
            pos = end + 1
            return [int(w) for w in words]

        if kind == b"aag":
            self.inputs = [line()[0] for _ in range(ni)]
        else:
            self.inputs = [2 * (k + 1) for k in range(ni)]
        for k in range(nl):
            w = line()
            if kind == b"aag":
                lit, w = w[0], w[1:]
            else:
                lit = 2 * (ni + k + 1)
            init = w[1] if len(w) > 1 else 0
            if init not in (0, 1):
                raise ec_io.Disagreement("latch %d has no initial value" % k)
            self.latches.append((lit, w[0], init))
        # Bad-state properties stand for outputs in ABC's files.
        self.outputs = [line()[0] for _ in range(no + nb)]
        if kind == b"aag":
            for _ in range(na):
                lhs, a, b = line()
                self.ands[lhs] = (a, b)
        else:
            for k in range(na):
                lhs = 2 * (ni + nl + k + 1)
                d0, pos = self._delta(rest, pos)
                d1, pos = self._delta(rest, pos)
                self.ands[lhs] = (lhs - d0, lhs - d0 - d1)
        for raw in rest[pos:].split(b"\n"):
            if raw == b"c" or not raw:
                break
            tag, name = raw.decode().split(" ", 1)
            kind_tag = "o" if tag[0] == "b" else tag[0]
            index = int(tag[1:]) + (no if tag[0] == "b" else 0)
            self.names[(kind_tag, index)] = name
        self.order = self._order(m)

    @staticmethod
    def _delta(data, pos):
        x, shift = 0, 0
        while True:
            byte = data[pos]
            pos += 1
            x |= (byte & 0x7F) << shift
            if byte & 0x80 == 0:
                return x, pos
            shift += 7

    def _order(self, m):
        """The and gates, each after those it reads."""
        order, done = [], set()
        for root in self.ands:
            stack = [root]
            while stack:
                g = stack[-1]
                if g in done:
                    stack.pop()
                    continue
                todo = [x & ~1 for x in self.ands[g] if x & ~1 in self.ands and x & ~1 not in done]
                if todo:
                    stack += todo
                else:
                    done.add(g)
                    order.append(g)
                    stack.pop()
        return order

    def simulate(self, steps):
        """steps: per reaction a dict of input name to bool; answers per
        reaction a dict of output name to bool."""
        state = {lit: init for lit, _, init in self.latches}
        input_names = [self.names.get(("i", k)) for k in range(len(self.inputs))]
        output_names = [self.names.get(("o", k)) for k in range(len(self.outputs))]
        out = []
        for values in steps:
            val = {0: 0}
            for lit, name in zip(self.inputs, input_names):
                val[lit] = 1 if values.get(name, False) else 0
            val.update(state)

            def of(lit):
                return val[lit & ~1] ^ (lit & 1)

            for g in self.order:
                a, b = self.ands[g]
                val[g] = of(a) & of(b)
            out.append({name: bool(of(lit)) for lit, name in zip(self.outputs, output_names)})
            state = {lit: of(nxt) for lit, nxt, _ in self.latches}
        return out


def run(cmd, cwd):
    r = subprocess.run(cmd, cwd=cwd, capture_output=True, timeout=60)
    return r.returncode, (r.stdout + r.stderr).decode(errors="replace")


def read_with_yosys(blif, work):
    aag = os.path.join(work, "yosys.aag")
    script = "read_blif %s; check -assert; techmap; aigmap; write_aiger -ascii -symbols %s" % (
        blif, aag)
    status, log = run(["yosys", "-q", "-p", script], work)
    if status != 0 or not os.path.exists(aag):
        raise ec_io.Disagreement("yosys refuses the file: %s" % log.strip()[-300:])
    with open(aag, "rb") as f:
        return Aig(f.read())


def read_with_abc(blif, work):
    aig = os.path.join(work, "abc.aig")
    status, log = run(["berkeley-abc", "-c", "read_blif %s; strash; write_aiger -s %s" % (blif, aig)],
                      work)
    if status != 0 or not os.path.exists(aig):
        raise ec_io.Disagreement("ABC refuses the file: %s" % log.strip()[-300:])
    with open(aig, "rb") as f:
        return Aig(f.read())


def fixture_steps(node, count, seed):
    """Random inputs; all true at the first reaction, so that every clock
    ticks there and "current" never reads a flow before its clock."""
    r = random.Random(seed)
    return [{v.name: k == 0 or r.random() < 0.5 for v in node.inputs} for k in range(count)]


def check(kormid, zorvik, label, text, steps):
    """Answers the list of problems of one program."""
    node = ec_io.Node(text)
    with tempfile.TemporaryDirectory() as work:
        ec = os.path.join(work, node.name + ".ec")
        with open(ec, "w") as f:
            f.write(text)
        status, log = run([kormid, ec], work)
        blif = os.path.join(work, node.name + ".blif")
        if status != 0:
            return ["%s: kormid status %d: %s" % (label, status, log.strip())]
        try:
            want = ec_io.reactions(zorvik, ec, node, steps)
            circuits = [("yosys", read_with_yosys(blif, work)), ("ABC", read_with_abc(blif, work))]
        except ec_io.Disagreement as e:
            return ["%s: %s" % (label, e)]
        inputs = [{"_" + k: v for k, v in values.items()} for values in steps]
        problems = []
        for reader, aig in circuits:
            got = aig.simulate(inputs)
            for v in node.outputs:
                if v.typ != "bool":
                    continue
                if "_" + v.name not in got[0]:
                    problems.append("%s: %s: no output _%s" % (label, reader, v.name))
                    continue
                for k, (w, g) in enumerate(zip(want, got)):
                    if w[v.name] is None or w[v.name] != g["_" + v.name]:
                        problems.append("%s: %s: reaction %d: _%s is %s, zorvik %s" % (
                            label, reader, k + 1, v.name, g["_" + v.name], w[v.name]))
                        break
        return problems


def main():
    ap = ec_io.arguments(__doc__, "kormid")
    ap.add_argument("--steps", type=int, default=24)
    args = ap.parse_args()
    jobs = [(args.kormid, args.zorvik, label, text, fixture_steps(ec_io.Node(text), args.steps, 1))
            for label, text in ec_io.fixtures(args.fixtures)]
    for seed in range(args.seed, args.seed + args.count):
        p = ec_io.gen_ec.Program(seed, only_bool=True)
        jobs.append((args.kormid, args.zorvik, "seed %d" % seed, p.ec_text(),
                     p.input_steps(args.steps)))
    problems = sum(ec_io.run_all(check, jobs, args.jobs), [])
    return ec_io.report(problems, len(jobs))


if __name__ == "__main__":
    sys.exit(main())
