#!/usr/bin/env python3
"""Random formulas evaluated by halvic, checked against truth tables
computed here: the dnf, cnf and Reed-Muller texts that halvic prints are
parsed back and must have the formula's truth table."""
# usage: truth_tables.py <halvic>

import itertools
import random
import subprocess
import sys

VARS = ["a", "b", "c", "d", "e"]
LET_NAMES = itertools.count()


def gen(rng, depth, bound):
    """A random formula text and its meaning as a function of an env."""
    if depth == 0 or rng.random() < 0.15:
        choice = rng.random()
        if choice < 0.1:
            k = rng.choice(["0", "1", "true", "false"])
            v = k in ("1", "true")
            return k, lambda env: v
        names = VARS + list(bound)
        n = rng.choice(names)
        return n, lambda env: env[n](env) if callable(env[n]) else env[n]
    op = rng.randrange(14)
    f, fv = gen(rng, depth - 1, bound)
    g, gv = gen(rng, depth - 1, bound)
    if op == 0:
        return "(%s and %s)" % (f, g), lambda env: fv(env) and gv(env)
    if op == 1:
        return "(%s + %s)" % (f, g), lambda env: fv(env) or gv(env)
    if op == 2:
        return "not %s" % f if f[0] == "(" else "-%s" % f, lambda env: not fv(env)
    if op == 3:
        return "(%s => %s)" % (f, g), lambda env: (not fv(env)) or gv(env)
    if op == 4:
        return "(%s = %s)" % (f, g), lambda env: fv(env) == gv(env)
    if op == 5:
        return "(%s <> %s)" % (f, g), lambda env: fv(env) != gv(env)
    if op == 6:
        h, hv = gen(rng, depth - 1, bound)
        return ("(if %s then %s else %s)" % (f, g, h),
                lambda env: gv(env) if fv(env) else hv(env))
    if op == 7:
        h, hv = gen(rng, depth - 1, bound)
        return ("ite(%s, %s, %s)" % (f, g, h),
                lambda env: gv(env) if fv(env) else hv(env))
    if op in (8, 9, 10):
        h, hv = gen(rng, depth - 1, bound)
        parts = [(f, fv), (g, gv), (h, hv)]
        text = ", ".join(p[0] for p in parts)
        if op == 8:
            return "xor(%s)" % text, lambda env: sum(bool(p[1](env)) for p in parts) == 1
        if op == 9:
            return "nor(%s)" % text, lambda env: not any(p[1](env) for p in parts)
        return "#(%s)" % text, lambda env: sum(bool(p[1](env)) for p in parts) <= 1
    if op in (11, 12):
        qs = rng.sample(VARS, rng.randint(1, 2))
        body, bv = gen(rng, depth - 1, bound)
        combine = any if op == 11 else all
        word = "exist" if op == 11 else "forall"

        def quantified(env, qs=qs, bv=bv, combine=combine):
            return combine(bv(dict(env, **dict(zip(qs, vals))))
                           for vals in itertools.product([False, True], repeat=len(qs)))
        return "(%s %s (%s))" % (word, ", ".join(qs), body), quantified
    # A bound name holds a function of the variables, not a value: a
    # quantifier around its use quantifies its value too. Names are unique
    # so that a binding is read in the environment of its use.
    name = "t%d" % next(LET_NAMES)
    body, bv = gen(rng, depth - 1, bound + [name])
    return ("(let %s := %s in %s)" % (name, f, body),
            lambda env: bv(dict(env, **{name: fv})))


def table(fn):
    return [bool(fn(dict(zip(VARS, vals))))
            for vals in itertools.product([False, True], repeat=len(VARS))]


def literal(text, env):
    if text.startswith("-"):
        return not env[text[1:]]
    return env[text]


def dnf_value(text):
    if text in ("0", "1"):
        return lambda env: text == "1"
    monomials = [m.split(".") for m in text.split(" + ")]
    return lambda env: any(all(literal(x, env) for x in m) for m in monomials)


def cnf_value(text):
    if text in ("0", "1"):
        return lambda env: text == "1"
    clauses = [c.strip("()").split("+") for c in text.split(" . ")]
    return lambda env: all(any(literal(x, env) for x in c) for c in clauses)


def reed_value(text):
    if text == "0":
        return lambda env: False
    terms = text.split(" <> ")

    def value(env):
        r = False
        for t in terms:
            r ^= t == "1" or all(env[x] for x in t.split("."))
        return r
    return value


def main():
    halvic = sys.argv[1]
    rng = random.Random(20261221)
    formulas = [gen(rng, rng.randint(1, 5), []) for _ in range(300)]
    commands = ["a; b; c; d; e;"]
    for text, _ in formulas:
        commands.append("dnf %s;\ncnf %s;\nreed %s;" % (text, text, text))
    run = subprocess.run([halvic], input="\n".join(commands) + "\n",
                         capture_output=True, text=True, timeout=60)
    lines = run.stdout.split("\n")
    failures = 0
    if run.returncode != 0 or run.stderr or lines[:5] != VARS:
        print("bad run: status %d, stderr %r, start %r" % (run.returncode, run.stderr, lines[:5]))
        return 1
    for i, (text, fn) in enumerate(formulas):
        expected = table(fn)
        dnf, cnf, reed = lines[5 + 3 * i: 8 + 3 * i]
        for name, parsed, out in (("dnf", dnf_value, dnf), ("cnf", cnf_value, cnf),
                                  ("reed", reed_value, reed)):
            if table(parsed(out)) != expected:
                failures += 1
                print("%s of %s gave %s" % (name, text, out))
    print("%d formulas, %d failures" % (len(formulas), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
