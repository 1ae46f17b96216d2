#!/usr/bin/env python3
"""Random, well-typed, well-clocked ec programs and RIF inputs for them.

A program has boolean, integer and real inputs, boolean clock inputs,
locals and outputs on the base clock or on a clock, and optional
assertions. Its equations use the operators that both the automaton
compiler and the interpreter support: not and or xor => = <> < <= > >=
+ - * / div mod, unary minus, if-then-else, # and nor, "pre" (always on
the right of a "->", so never read at a first instant), "when" and
"current" on the declared clocks, and, with conversions on, int and real.
With late clocks on, some local clocks are false at their first instant.
With constant clocks on, constants stand bare on slower clocks, where
they take the clock of the flow they meet: first in operators whose other
operand is on the slower clock ("7 * (x when c)", "(0 -> pre 1) + (x when
c)"), as divisors, as conditions, as the operand of a "when" ("(true ->
false) when d" with d on a clock), and as whole definitions of flows on a
clock ("l = 0 -> 1"); an arrow or a "pre" in such a constant counts from
the first instant of the clock where it stands.

What keeps the two sides comparable:
- every clock is true at the first step (and at the first step after a
  reset), so the first instant of every clock is the first step: "pre" on
  the right of a "->" of its clock (or of a faster one through "when") is
  defined, and "current" never reads a flow before its clock has ticked;
  under "current", a "pre" needs an arrow inside, since "current" would
  hold the nil of the first instant until the clock ticks again;
- but a late clock, false at its first instant, has a local that tells
  whether it has ticked yet, and every "current" of a flow on it is read
  only where that local holds;
- a definition reads earlier variables directly and any variable only
  under "pre", and "current" only from clocks defined earlier, so no
  program has an instantaneous cycle;
- divisors are nonzero literals, integer magnitudes are bounded (a "mod"
  shrinks a large operand), so nothing divides by zero or overflows 32 bits;
- real literals and real inputs are multiples of 1/4 and real
  definitions are clamped, so the arithmetic stays exact in doubles and in
  single-precision literals;
- assertions only constrain inputs (ranges, exclusions, implications), and
  the inputs generated always satisfy them;
- no bare constant stands under a "current": an operand made of
  constants alone there would have no clock to take.

Usage:
  gen_ec.py [--seed N] [--count K] [--steps S] [--conversions]
            [--late-clocks] [--const-clocks] [--resets] [--out DIR]
writes DIR/p<N>.ec and DIR/p<N>.rif for K programs from seed N (default:
one program on the standard output, then its RIF after a line "----").
As a module: Program(seed, ...) with .ec_text(), .rif_text(steps) and the
declarations, used by the differential driver.
"""

import argparse
import os
import random
import sys

INT_INPUT_BOUND = 1000
INT_VAR_BOUND = 10000       # every integer definition stays within this
INT_SHRINK_MOD = 997        # the modulus that shrinks a large operand
INT_EXPR_LIMIT = 1000000    # an operand beyond this is shrunk first
REAL_INPUT_BOUND = 100.0
REAL_CLAMP = 10000.0        # every real definition is clamped to this
REAL_EXPR_LIMIT = 1.0e9


def driver_options(seed):
    """The options of the differential run's mix for a seed: half of the
    programs with conversions, two thirds with late clocks, two fifths with
    constant clocks, in every combination."""
    return dict(conversions=seed % 2 == 0, late_clocks=seed % 3 != 0,
                const_clocks=seed % 5 < 2)


class Var:
    def __init__(self, name, typ, clock, role):
        self.name = name
        self.typ = typ        # "bool", "int" or "real"
        self.clock = clock    # None for the base clock, else a Clock
        self.role = role      # "input", "output", "local"
        self.definition = None

    def bound(self):
        if self.typ == "int":
            return INT_INPUT_BOUND if self.role == "input" else INT_VAR_BOUND
        if self.typ == "real":
            return REAL_INPUT_BOUND if self.role == "input" else REAL_CLAMP
        return 1


class Clock:
    """A declared boolean clock: an input, or a local defined true at its
    first instant. parent is the clock it lives on (None: the base). A late
    clock is false at its first instant; ticked is then the local, on the
    parent clock, that holds from its first tick on."""

    def __init__(self, var, parent):
        self.var = var
        self.parent = parent
        self.ticked = None

    @property
    def name(self):
        return self.var.name


def chain(clock):
    """The clocks from the base down to clock."""
    out = []
    while clock is not None:
        out.append(clock)
        clock = clock.parent
    return list(reversed(out))


def fmt_real(x):
    text = repr(float(x))
    if "e" in text or "E" in text:
        text = "%.2f" % x
    return text


class Program:
    def __init__(self, seed, conversions=False, max_depth=4, name=None, only_bool=False,
                 late_clocks=False, const_clocks=False):
        self.rng = random.Random(seed)
        self.seed = seed
        self.conversions = conversions
        self.late_clocks = late_clocks
        # Every draw for a bare constant is behind this flag: the programs
        # without it stay those of earlier runs.
        self.const_clocks = const_clocks
        self.in_current = 0
        # Every flow boolean and every output on the base clock: programs
        # that the circuit translators write whole. The random draws stay
        # those of the general programs.
        self.only_bool = only_bool
        self.max_depth = max_depth
        self.name = name or "gen%d" % seed
        self.inputs = []
        self.clocks = []
        self.locals = []
        self.outputs = []
        self.assertions = []     # ec texts
        self.constraints = []    # what the inputs must satisfy
        self._build()

    # --- declarations ---------------------------------------------------

    def _build(self):
        r = self.rng
        n = 0
        for k in range(r.randint(0, 2)):
            v = Var("c%d" % (k + 1), "bool", None, "input")
            self.inputs.append(v)
            self.clocks.append(Clock(v, None))
        for k in range(r.randint(1, 4)):
            typ = r.choice(["bool", "int", "int", "real"])
            v = Var("i%d" % (k + 1), "bool" if self.only_bool else typ, None, "input")
            self.inputs.append(v)
        r.shuffle(self.inputs)
        # Local clocks: on the base clock, or on an input clock.
        for k in range(r.choice([0, 0, 1, 2])):
            parent = r.choice([None] + [c for c in self.clocks if c.parent is None])
            v = Var("k%d" % (k + 1), "bool", parent, "local")
            self.locals.append(v)
            self.clocks.append(Clock(v, parent))
        for k in range(r.randint(0, 4)):
            self.locals.append(Var("l%d" % (k + 1), self._type(), self._clock(), "local"))
        for k in range(r.randint(1, 4)):
            clock = self._clock() if r.random() < 0.4 else None
            if self.only_bool:
                clock = None
            self.outputs.append(Var("o%d" % (k + 1), self._type(), clock, "output"))
        # Definition order: locals and outputs mixed; a clock is defined
        # before the variables on it are.
        defs = self.locals + self.outputs
        r.shuffle(defs)
        order, placed = [], set()
        clock_of = {c.var.name: c for c in self.clocks}
        while defs:
            for v in defs:
                needs = [c.var for c in chain(v.clock) if c.var.role == "local"]
                if v.name in clock_of:
                    needs += [c.var for c in chain(clock_of[v.name].parent) if c.var.role == "local"]
                if all(x.name in placed for x in needs):
                    order.append(v)
                    placed.add(v.name)
                    defs.remove(v)
                    break
        if self.late_clocks:
            # The draws of a program without late clocks stay as they were.
            for c in self.clocks:
                if c.var.role == "local" and r.random() < 0.6:
                    c.ticked = Var("t%s" % c.name, "bool", c.parent, "local")
                    self.locals.append(c.ticked)
                    order.insert(order.index(c.var) + 1, c.ticked)
        self.order = order
        ticked = {c.ticked.name: c for c in self.clocks if c.ticked}
        for idx, v in enumerate(order):
            visible = [x for x in self.inputs] + order[:idx]
            if v.name in clock_of:
                v.definition = self._clock_definition(v, visible)
            elif v.name in ticked:
                k = ticked[v.name].name
                v.definition = "%s -> (pre(%s) or %s)" % (k, v.name, k)
            else:
                v.definition = self._definition(v, visible)
        self._make_assertions()

    def _type(self):
        typ = self.rng.choice(["bool", "bool", "int", "int", "real"])
        return "bool" if self.only_bool else typ

    def _clock(self):
        if not self.clocks or self.rng.random() < 0.5:
            return None
        return self.rng.choice(self.clocks)

    # --- expressions ----------------------------------------------------

    def _definition(self, v, visible):
        self.visible = visible
        if self._bare(v.clock, 0.15):
            # A flow on a clock defined by a constant alone.
            text, bound = self._const_expr(v.typ, 0)
        else:
            text, bound = self._expr(v.typ, v.clock, 0, False)
        if v.typ == "int" and bound > INT_VAR_BOUND:
            text = "((%s) mod %d)" % (text, INT_SHRINK_MOD)
        if v.typ == "real" and bound > REAL_CLAMP:
            e = "(%s)" % text
            hi, lo = self._const("real", v.clock, REAL_CLAMP), self._const("real", v.clock, -REAL_CLAMP)
            text = "if %s > %s then %s else if %s < %s then %s else %s" % (e, hi, hi, e, lo, lo, e)
        return text

    def _clock_definition(self, v, visible):
        # True at its clock's first instant (false for a late clock), then
        # any boolean flow on it.
        self.visible = visible
        rest, _ = self._expr("bool", v.clock, 1, True)
        late = any(c.ticked for c in self.clocks if c.var is v)
        first = self._const("bool", None if self._bare(v.clock, 0.5) else v.clock, not late)
        return "%s -> (%s)" % (first, rest)

    def _const(self, typ, clock, value=None):
        if value is None:
            value = self._random_const(typ)
        if typ == "bool":
            text = "true" if value else "false"
        elif typ == "int":
            text = str(value) if value >= 0 else "(-%d)" % -value
        else:
            text = fmt_real(value) if value >= 0 else "(-%s)" % fmt_real(-value)
        # A literal lives on the base clock: bring it onto a slower one.
        for c in chain(clock):
            text = "(%s when %s)" % (text, c.name)
        return text

    def _bare(self, clock, chance):
        """Whether a constant stands bare here on a slower clock."""
        return (self.const_clocks and clock is not None and not self.in_current
                and self.rng.random() < chance)

    def _const_expr(self, typ, depth, in_arrow=False):
        """An expression of constants alone on the base clock, with arrows
        and a "pre" on the right of each: (text, bound)."""
        r = self.rng
        if depth >= 2 or r.random() < 0.3 + 0.2 * depth:
            value = self._random_const(typ)
            text = self._const(typ, None, value)
            if in_arrow and r.random() < 0.4:
                text = "pre(%s)" % text
            return text, abs(value) if typ != "bool" else 1
        kind = r.choice(["arrow", "arrow", "op", "if"])
        if kind == "arrow":
            a, ba = self._const_expr(typ, depth + 1, in_arrow)
            b, bb = self._const_expr(typ, depth + 1, True)
            return "(%s -> %s)" % (a, b), max(ba, bb)
        if kind == "if":
            c, _ = self._const_expr("bool", depth + 1, in_arrow)
            a, ba = self._const_expr(typ, depth + 1, in_arrow)
            b, bb = self._const_expr(typ, depth + 1, in_arrow)
            return "(if %s then %s else %s)" % (c, a, b), max(ba, bb)
        if typ == "bool":
            op = r.choice(["not", "and", "or", "cmp"])
            if op == "not":
                return "(not %s)" % self._const_expr("bool", depth + 1, in_arrow)[0], 1
            if op == "cmp":
                a, _ = self._const_expr("int", depth + 1, in_arrow)
                b, _ = self._const_expr("int", depth + 1, in_arrow)
                return "(%s %s %s)" % (a, r.choice(["<", "=", ">="]), b), 1
            a, _ = self._const_expr("bool", depth + 1, in_arrow)
            b, _ = self._const_expr("bool", depth + 1, in_arrow)
            return "(%s %s %s)" % (a, op, b), 1
        op = r.choice(["+", "-", "neg"])
        a, ba = self._const_expr(typ, depth + 1, in_arrow)
        if op == "neg":
            return "(- %s)" % a, ba
        b, bb = self._const_expr(typ, depth + 1, in_arrow)
        return "(%s %s %s)" % (a, op, b), ba + bb

    def _first(self, typ, clock, depth, in_arrow):
        """The first operand of an operator: now and then, with constant
        clocks, a constant that takes its clock from the operands after it."""
        if self._bare(clock, 0.3):
            return self._const_expr(typ, 0, in_arrow)
        return self._expr(typ, clock, depth + 1, in_arrow)

    def _vars(self, typ, clock, memory):
        pool = self.visible if not memory else self.inputs + self.order
        return [x for x in pool if x.typ == typ and x.clock is clock]

    def _leaf(self, typ, clock, in_arrow):
        r = self.rng
        options = []
        direct = self._vars(typ, clock, False)
        if direct:
            options += ["var"] * 3
        if in_arrow and self._vars(typ, clock, True):
            options += ["pre"] * 2
        options.append("const")
        kind = r.choice(options)
        if kind == "var":
            v = r.choice(direct)
            return v.name, v.bound()
        if kind == "pre":
            v = r.choice(self._vars(typ, clock, True))
            return "pre(%s)" % v.name, v.bound()
        value = self._random_const(typ)
        if self._bare(clock, 0.4):
            return self._const(typ, None, value), abs(value) if typ != "bool" else 1
        return self._const(typ, clock, value), abs(value) if typ != "bool" else 1

    def _random_const(self, typ):
        r = self.rng
        if typ == "bool":
            return r.random() < 0.5
        if typ == "int":
            return r.randint(-20, 20)
        return r.randint(-40, 40) / 4.0

    def _expr(self, typ, clock, depth, in_arrow):
        r = self.rng
        if depth >= self.max_depth or r.random() < 0.15 + 0.1 * depth:
            return self._leaf(typ, clock, in_arrow)
        choices = ["op"] * 6 + ["if", "arrow"]
        # "current" reads its clock at the same instant: only a clock defined
        # earlier (or an input) may be used, or a clock would read itself.
        defined = {v.name for v in self.visible}
        subs = [c for c in self.clocks if c.parent is clock and c.var.name in defined]
        if subs:
            choices.append("current")
        if clock is not None:
            choices.append("when")
        if self.conversions and typ in ("int", "real"):
            choices.append("conv")
        kind = r.choice(choices)
        if kind == "if":
            c, _ = self._first("bool", clock, depth, in_arrow)
            a, ba = self._expr(typ, clock, depth + 1, in_arrow)
            b, bb = self._expr(typ, clock, depth + 1, in_arrow)
            # The condition comes first: it gives the node its clock.
            return "(if %s then %s else %s)" % (c, a, b), max(ba, bb)
        if kind == "arrow":
            a, ba = self._first(typ, clock, depth, in_arrow)
            b, bb = self._expr(typ, clock, depth + 1, True)
            return "(%s -> %s)" % (a, b), max(ba, bb)
        if kind == "current":
            # Under "current" a "pre" needs an arrow of its own clock: the
            # nil of its first instant would be held until the clock ticks.
            sub = r.choice(subs)
            self.in_current += 1
            a, ba = self._expr(typ, sub, depth + 1, False)
            self.in_current -= 1
            if sub.ticked is None:
                return "(current (%s))" % a, ba
            # Before a late clock ticks, "current" holds nil.
            b, bb = self._expr(typ, clock, depth + 1, in_arrow)
            return "(if %s then (current (%s)) else %s)" % (sub.ticked.name, a, b), max(ba, bb)
        if kind == "when":
            if self._bare(clock.parent, 0.3):
                a, ba = self._const_expr(typ, 0, in_arrow)
            else:
                a, ba = self._expr(typ, clock.parent, depth + 1, in_arrow)
            return "(%s when %s)" % (a, clock.name), ba
        if kind == "conv":
            if typ == "real":
                a, ba = self._expr("int", clock, depth + 1, in_arrow)
                return "(real (%s))" % a, ba
            a, ba = self._expr("real", clock, depth + 1, in_arrow)
            if ba > INT_INPUT_BOUND * 1000:
                return self._leaf(typ, clock, in_arrow)
            return "(int (%s))" % a, ba
        if typ == "bool":
            return self._bool_op(clock, depth, in_arrow)
        return self._num_op(typ, clock, depth, in_arrow)

    def _bool_op(self, clock, depth, in_arrow):
        r = self.rng
        op = r.choice(["not", "and", "or", "xor", "=>", "eq", "cmp", "cmp", "#", "nor"])
        sub = lambda t: self._expr(t, clock, depth + 1, in_arrow)[0]
        if op == "not":
            return "(not %s)" % sub("bool"), 1
        if op in ("and", "or", "xor", "=>"):
            return "(%s %s %s)" % (self._first("bool", clock, depth, in_arrow)[0], op, sub("bool")), 1
        if self.only_bool and op == "cmp":
            op = "eq"
        if op == "eq":
            t = r.choice(["bool", "int", "real"])
            if self.only_bool:
                t = "bool"
            return "(%s %s %s)" % (self._operand(t, clock, depth, in_arrow),
                                   r.choice(["=", "<>"]), sub(t)), 1
        if op == "cmp":
            t = r.choice(["int", "real"])
            return "(%s %s %s)" % (self._operand(t, clock, depth, in_arrow),
                                   r.choice(["<", "<=", ">", ">="]), sub(t)), 1
        n = r.randint(2, 4)
        return "%s(%s)" % (op, ", ".join(sub("bool") for _ in range(n))), 1

    def _operand(self, typ, clock, depth, in_arrow):
        """The first operand of a comparison."""
        return self._first(typ, clock, depth, in_arrow)[0]

    def _shrink(self, text, bound, typ, clock):
        if typ == "int" and bound > INT_EXPR_LIMIT:
            return "((%s) mod %s)" % (text, self._const("int", clock, INT_SHRINK_MOD)), INT_SHRINK_MOD - 1
        return text, bound

    def _num_op(self, typ, clock, depth, in_arrow):
        r = self.rng
        ops = ["+", "-", "*", "neg", "/"]
        if typ == "int":
            ops += ["div", "mod"]
        op = r.choice(ops)
        a, ba = self._first(typ, clock, depth, in_arrow)
        a, ba = self._shrink(a, ba, typ, clock)
        if op == "neg":
            return "(- %s)" % a, ba
        if op in ("/", "div", "mod"):
            if typ == "int":
                k = r.randint(1, 9)
            else:
                k = r.choice([0.5, 2.0, 4.0, 1.0, 0.25])
            d = self._const(typ, None if self._bare(clock, 0.4) else clock, k)
            if op == "mod":
                return "(%s mod %s)" % (a, d), k - 1
            return "(%s %s %s)" % (a, op, d), ba / k if typ == "real" else ba
        b, bb = self._expr(typ, clock, depth + 1, in_arrow)
        b, bb = self._shrink(b, bb, typ, clock)
        if op == "*":
            if typ == "int":
                while ba * bb > 2 ** 30:
                    if ba >= bb:
                        a, ba = "((%s) mod %s)" % (a, self._const("int", clock, INT_SHRINK_MOD)), INT_SHRINK_MOD - 1
                    else:
                        b, bb = "((%s) mod %s)" % (b, self._const("int", clock, INT_SHRINK_MOD)), INT_SHRINK_MOD - 1
            elif ba * bb > REAL_EXPR_LIMIT:
                op = "+"
            if op == "*":
                return "(%s * %s)" % (a, b), ba * bb
        return "(%s %s %s)" % (a, op, b), ba + bb

    # --- assertions -----------------------------------------------------

    def _make_assertions(self):
        r = self.rng
        data = [v for v in self.inputs if v.name not in {c.name for c in self.clocks}]
        ints = [v for v in data if v.typ == "int"]
        bools = [v for v in data if v.typ == "bool"]
        for _ in range(r.choice([0, 0, 1, 2])):
            kinds = []
            if ints:
                kinds.append("range")
            if len(bools) >= 2:
                kinds += ["excl", "impl"]
            if not kinds:
                break
            kind = r.choice(kinds)
            if kind == "range":
                v = r.choice(ints)
                lo = r.randint(-INT_INPUT_BOUND, 0)
                hi = r.randint(0, INT_INPUT_BOUND)
                self.constraints.append(("range", v.name, lo, hi))
                self.assertions.append("(%s >= %s) and (%s <= %s)" % (
                    v.name, self._const("int", None, lo), v.name, self._const("int", None, hi)))
            else:
                a, b = r.sample(bools, 2)
                self.constraints.append((kind, a.name, b.name))
                if kind == "excl":
                    self.assertions.append(r.choice(["#(%s, %s)", "not (%s and %s)"]) % (a.name, b.name))
                else:
                    self.assertions.append("%s => %s" % (a.name, b.name))

    # --- text -----------------------------------------------------------

    @staticmethod
    def _decls(vs):
        items = []
        for v in vs:
            if v.clock is None:
                items.append("%s: %s" % (v.name, v.typ))
            else:
                items.append("(%s: %s) when %s" % (v.name, v.typ, v.clock.name))
        return "; ".join(items)

    def ec_text(self):
        lines = ["node %s(%s) returns (%s);" % (self.name, self._decls(self.inputs),
                                                 self._decls(self.outputs))]
        if self.locals:
            lines.append("var %s;" % self._decls(self.locals))
        lines.append("let")
        for v in self.order:
            lines.append("  %s = %s;" % (v.name, v.definition))
        for a in self.assertions:
            lines.append("  assert %s;" % a)
        lines.append("tel")
        return "\n".join(lines) + "\n"

    # --- inputs ---------------------------------------------------------

    def input_steps(self, steps, seed=None, resets=False):
        """A list of reactions; each a dict of input values, or the string
        "reset". Every clock is true at the first step after a start or a
        reset; the values satisfy every assertion."""
        r = random.Random(self.seed * 7919 + 1 if seed is None else seed)
        clock_names = {c.name for c in self.clocks}
        out, first = [], True
        for _ in range(steps):
            if resets and not first and r.random() < 0.05:
                out.append("reset")
                first = True
                continue
            values = {}
            for v in self.inputs:
                if v.name in clock_names:
                    values[v.name] = True if first else r.random() < 0.6
                elif v.typ == "bool":
                    values[v.name] = r.random() < 0.5
                elif v.typ == "int":
                    values[v.name] = r.choice([r.randint(-INT_INPUT_BOUND, INT_INPUT_BOUND),
                                               r.randint(-5, 5)])
                else:
                    values[v.name] = r.randint(-int(REAL_INPUT_BOUND * 4), int(REAL_INPUT_BOUND * 4)) / 4.0
            self._satisfy(values, r)
            out.append(values)
            first = False
        return out

    def _satisfy(self, values, r):
        for _ in range(50):
            for c in self.constraints:
                if c[0] == "range":
                    _, name, lo, hi = c
                    if not lo <= values[name] <= hi:
                        values[name] = r.randint(lo, hi)
                elif c[0] == "excl":
                    if values[c[1]] and values[c[2]]:
                        values[r.choice(c[1:])] = False
                elif c[0] == "impl":
                    if values[c[1]] and not values[c[2]]:
                        values[c[2]] = True
            # A repair may break an earlier constraint: check again.
            if self.satisfied(values):
                return
        # Every range holds 0, and all-false booleans satisfy exclusions
        # and implications.
        for c in self.constraints:
            values[c[1]] = 0 if c[0] == "range" else False
            if c[0] != "range":
                values[c[2]] = False

    def satisfied(self, values):
        for c in self.constraints:
            if c[0] == "range" and not c[2] <= values[c[1]] <= c[3]:
                return False
            if c[0] == "excl" and values[c[1]] and values[c[2]]:
                return False
            if c[0] == "impl" and values[c[1]] and not values[c[2]]:
                return False
        return True

    def rif_text(self, steps, seed=None, resets=False):
        """The inputs as RIF text: one value per input and step, in the
        order of the node's inputs, with a few of the forms RIF allows."""
        r = random.Random(self.seed * 104729 + 3 if seed is None else seed)
        lines = ["#inputs " + " ".join("%s:%s" % (v.name, v.typ) for v in self.inputs)]
        step = 0
        for values in self.input_steps(steps, seed, resets):
            if values == "reset":
                lines.append("#reset")
                step = 0
                continue
            step += 1
            words = []
            for v in self.inputs:
                x = values[v.name]
                if v.typ == "bool":
                    words.append(r.choice(["t", "T", "1"] if x else ["f", "F", "0"]))
                elif v.typ == "int":
                    words.append(str(x))
                else:
                    words.append(r.choice([fmt_real(x), "%.4f" % x, "%g" % x]))
            lines.append("#step %d" % step)
            lines.append(" ".join(words))
        return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--count", type=int, default=1)
    ap.add_argument("--steps", type=int, default=20)
    ap.add_argument("--conversions", action="store_true")
    ap.add_argument("--late-clocks", action="store_true")
    ap.add_argument("--const-clocks", action="store_true")
    ap.add_argument("--resets", action="store_true")
    ap.add_argument("--out")
    args = ap.parse_args()
    if args.out:
        os.makedirs(args.out, exist_ok=True)
    for seed in range(args.seed, args.seed + args.count):
        p = Program(seed, conversions=args.conversions, late_clocks=args.late_clocks,
                    const_clocks=args.const_clocks)
        if args.out:
            with open(os.path.join(args.out, "p%d.ec" % seed), "w") as f:
                f.write(p.ec_text())
            with open(os.path.join(args.out, "p%d.rif" % seed), "w") as f:
                f.write(p.rif_text(args.steps, resets=args.resets))
        else:
            sys.stdout.write(p.ec_text())
            sys.stdout.write("----\n")
            sys.stdout.write(p.rif_text(args.steps, resets=args.resets))
    return 0


if __name__ == "__main__":
    sys.exit(main())
