#!/usr/bin/env python3
"""drosk's problems, as cadical, minisat and picosat solve them, tell the
truth about the programs.

Each program (the fixture files given, then random combinational ones over
boolean inputs and comparisons of integers) is written by drosk twice:
output 0 false under the assertions, and with "-sat" output 0 true. The
truth comes from zorvik, run on every assignment of the free variables that
the "c vardef" lines list (booleans, and comparisons given values that make
them hold or fail) with the assertions turned into outputs. Every solver
must answer UNSATISFIABLE exactly when no assignment does what the problem
asks; a model it gives, mapped back through the "c vardef" lines and
replayed in zorvik, must do it.

The random programs compare integers along a forest (no comparison closes
a cycle, each tree holds at most one literal), so that every assignment of
the comparisons can be met by some integers and the solvers' verdicts are
exact.

  cnf_solvers.py --drosk D --zorvik Z [--seed N] [--count C] [--jobs J]
                 [FIXTURE.ec ...]
"""

import itertools
import os
import random
import re
import subprocess
import sys
import tempfile

import ec_io

SOLVERS = ["cadical", "minisat", "picosat"]
MAX_LEAVES = 12


def with_assertions_as_outputs(text):
    """The same node with each assertion an output of its own, so that
    zorvik reports it instead of stopping."""
    found = re.findall(r"\bassert\s+(.*?);", text, re.S)
    text = re.sub(r"\bassert\s+.*?;", "", text, flags=re.S)
    names = ["assertion_%d" % (k + 1) for k in range(len(found))]
    if names:
        text = re.sub(r"(\breturns\s*\((.*?))\)\s*;",
                      lambda m: m.group(1) + "; " + ", ".join(names) + ": bool);", text,
                      count=1, flags=re.S)
        body = "".join("  %s = %s;\n" % (n, e) for n, e in zip(names, found))
        text = re.sub(r"\btel\b", lambda m: body + "tel", text, count=1)
    return text, names


# --- the free variables -------------------------------------------------

TERM = r"(-?\(?\d+(?:\.\d+)?\)?|[A-Za-z_]\w*)"  # a negative literal is "-(6)"
COMPARISON = re.compile(r"^\(%s\)(=|<>)\(%s\)$" % (TERM, TERM))


def parse_cnf(text):
    """The "c vardef" leaves (variable, text) and the header's counts."""
    leaves, header = [], None
    for line in text.split("\n"):
        m = re.match(r"^c vardef\s+(\d+)=(.*)$", line)
        if m:
            leaves.append((int(m.group(1)), m.group(2)))
        elif line.startswith("p cnf "):
            header = tuple(int(x) for x in line.split()[2:4])
    return leaves, header


def realise(node, leaves, assignment):
    """Input values under which every leaf has its assigned value, or None
    when the comparisons cannot all hold."""
    types = {v.name: v.typ for v in node.inputs}
    values, parent = {}, {}

    def find(t):
        while parent.setdefault(t, t) != t:
            t = parent[t]
        return t

    differ = []
    for (_, text), value in zip(leaves, assignment):
        m = COMPARISON.match(text)
        if m is None:
            if types.get(text) != "bool":
                raise ec_io.Disagreement("unexpected free variable %r" % text)
            values[text] = value
            continue
        a, op, b = (t.replace("(", "").replace(")", "") for t in m.groups())
        for t in (a, b):
            if t not in types and not re.match(r"-?\d", t):
                raise ec_io.Disagreement("unexpected term %r" % t)
        if (op == "=") == value:
            parent[find(a)] = find(b)
        else:
            differ.append((a, b))
    literal = {}
    for t in list(parent):
        if t not in types:
            root = find(t)
            if root in literal and float(literal[root]) != float(t):
                return None
            literal[root] = t
    if any(find(a) == find(b) for a, b in differ):
        return None
    fresh = itertools.count(1000)
    class_value = {}
    for v in node.inputs:
        if v.typ == "bool":
            values.setdefault(v.name, False)
            continue
        root = find(v.name)
        if root not in class_value:
            class_value[root] = literal[root] if root in literal else str(next(fresh))
        values[v.name] = float(class_value[root]) if v.typ == "real" else int(float(class_value[root]))
    return values


# --- the solvers --------------------------------------------------------

def solve(solver, cnf, work):
    """(satisfiable, model as a set of true variables)."""
    if solver == "minisat":
        result = os.path.join(work, "minisat.out")
        r = subprocess.run(["minisat", "-verb=0", cnf, result], capture_output=True, timeout=60)
        with open(result) as f:
            words = f.read().split()
        if r.returncode not in (10, 20) or not words:
            raise ec_io.Disagreement("minisat status %d: %s" % (r.returncode, r.stdout.decode()[-300:]))
        return words[0] == "SAT", {int(w) for w in words[1:] if int(w) > 0}
    r = subprocess.run([solver, cnf], capture_output=True, timeout=60)
    out = r.stdout.decode()
    status = [l for l in out.split("\n") if l.startswith("s ")]
    if r.returncode not in (10, 20) or not status:
        raise ec_io.Disagreement("%s status %d: %s" % (solver, r.returncode, (out + r.stderr.decode())[-300:]))
    model = set()
    for l in out.split("\n"):
        if l.startswith("v "):
            model |= {int(w) for w in l.split()[1:] if int(w) > 0}
    return status[0] == "s SATISFIABLE", model


# --- one program --------------------------------------------------------

def check(drosk, zorvik, label, text):
    node = ec_io.Node(text)
    truth_text, assertions = with_assertions_as_outputs(text)
    truth_node = ec_io.Node(truth_text)
    prop = node.outputs[0].name
    problems, truths = [], []
    with tempfile.TemporaryDirectory() as work:
        ec = os.path.join(work, "p.ec")
        truth_ec = os.path.join(work, "truth.ec")
        with open(ec, "w") as f:
            f.write(text)
        with open(truth_ec, "w") as f:
            f.write(truth_text)
        for mode in ([], ["-sat"]):
            wanted = bool(mode)  # the value of output 0 the problem asks for
            name = "%s%s" % (label, " -sat" if mode else "")
            cnf = os.path.join(work, "p.cnf")
            r = subprocess.run([drosk] + mode + ["-o", cnf, ec], capture_output=True, timeout=60)
            if r.returncode != 0:
                return ["%s: drosk status %d: %s" % (name, r.returncode, r.stderr.decode())], truths
            with open(cnf) as f:
                leaves, header = parse_cnf(f.read())
            models = []
            if header is None or len(leaves) > MAX_LEAVES:
                return ["%s: no header, or too many free variables" % name], truths
            try:
                rows = []
                for assignment in itertools.product([False, True], repeat=len(leaves)):
                    values = realise(node, leaves, assignment)
                    if values is not None:
                        rows.append(values)
                nb_assignments = len(rows)
                verdicts = []
                for solver in SOLVERS:
                    sat, model = solve(solver, cnf, work)
                    verdicts.append((solver, sat))
                    if sat:
                        values = realise(node, leaves, [v in model for v, _ in leaves])
                        if values is None:
                            problems.append("%s: %s: a model no inputs meet" % (name, solver))
                        else:
                            rows.append(values)
                            models.append(solver)
                results = ec_io.reactions(zorvik, truth_ec, truth_node, rows)
            except ec_io.Disagreement as e:
                return problems + ["%s: %s" % (name, e)], truths

            def asked(res):
                return all(res[a] for a in assertions) and res[prop] == wanted

            truth = any(asked(res) for res in results[:nb_assignments])
            truths.append(truth)
            for solver, sat in verdicts:
                if sat != truth:
                    problems.append("%s: %s says %s" % (name, solver, "SAT" if sat else "UNSAT"))
            for solver, res in zip(models, results[nb_assignments:]):
                if not asked(res):
                    problems.append("%s: %s: its model does not make %s %s" % (
                        name, solver, prop, "true" if wanted else "false"))
    return problems, truths


# --- random programs ----------------------------------------------------

def random_program(seed):
    """Boolean inputs and comparisons of integers along a forest, under
    every boolean operator; the property is often a law or a consequence of
    the assertions, so that both verdicts come up."""
    r = random.Random(seed)
    bools = ["a%d" % (k + 1) for k in range(r.randint(1, 4))]
    ints = ["x%d" % (k + 1) for k in range(r.randint(0, 4))]
    tree = {x: x for x in ints}
    has_literal = set()
    literals = list(range(-9, 10))
    r.shuffle(literals)
    comparisons = []
    for _ in range(r.randint(0, 4)):
        op = r.choice(["=", "<>"])
        pairs = [(x, y) for x in ints for y in ints if x < y and tree[x] != tree[y]
                 and not (tree[x] in has_literal and tree[y] in has_literal)]
        alone = [x for x in ints if tree[x] not in has_literal]
        if pairs and r.random() < 0.6:
            x, y = r.choice(pairs)
            old, new = tree[y], tree[x]
            for k in tree:
                if tree[k] == old:
                    tree[k] = new
            if old in has_literal:
                has_literal.add(new)
            comparisons.append("(%s %s %s)" % (x, op, y))
        elif alone:
            x = r.choice(alone)
            has_literal.add(tree[x])
            c = literals.pop()
            comparisons.append("(%s %s %s)" % (x, op, c if c >= 0 else "(-%d)" % -c))
    atoms = bools + comparisons

    def expr(depth):
        if depth >= 3 or r.random() < 0.25:
            return r.choice(atoms) if r.random() < 0.9 else r.choice(["true", "false"])
        op = r.choice(["not", "and", "or", "xor", "=>", "=", "<>", "if", "#", "nor"])
        if op == "not":
            return "(not %s)" % expr(depth + 1)
        if op == "if":
            return "(if %s then %s else %s)" % (expr(depth + 1), expr(depth + 1), expr(depth + 1))
        if op in ("#", "nor"):
            return "%s(%s)" % (op, ", ".join(expr(depth + 1) for _ in range(r.randint(2, 4))))
        return "(%s %s %s)" % (expr(depth + 1), op, expr(depth + 1))

    assertions = [expr(1) for _ in range(r.choice([0, 0, 1, 2]))]
    e, f = expr(1), expr(1)
    shape = r.randint(0, 5)
    if shape == 0:
        prop = "((%s and %s) => %s)" % (e, f, e)
    elif shape == 1:
        prop = "((%s => %s) or (%s => %s))" % (e, f, f, e)
    elif shape == 2 and assertions:
        prop = "(%s or %s)" % (assertions[0], f)
    else:
        prop = e
    extra = "; n: int" if ints and r.random() < 0.3 else ""
    lines = ["node cnf%d(%s: bool%s) returns (o: bool%s);" % (
        seed, ", ".join(bools), "; %s: int" % ", ".join(ints) if ints else "", extra), "let"]
    lines += ["  assert %s;" % a for a in assertions]
    lines.append("  o = %s;" % prop)
    if extra:
        lines.append("  n = %s;" % ints[0])
    lines.append("tel")
    return "\n".join(lines) + "\n"


def main():
    args = ec_io.arguments(__doc__, "drosk").parse_args()
    jobs = [(label, text) for label, text in ec_io.fixtures(args.fixtures)]
    jobs += [("seed %d" % seed, random_program(seed))
             for seed in range(args.seed, args.seed + args.count)]
    results = ec_io.run_all(check, [(args.drosk, args.zorvik) + job for job in jobs], args.jobs)
    problems = sum((found for found, _ in results), [])
    truths = sum((truth for _, truth in results), [])
    return ec_io.report(problems, len(jobs), "; %d problems satisfiable, %d not" % (
        truths.count(True), truths.count(False)))


if __name__ == "__main__":
    sys.exit(main())
