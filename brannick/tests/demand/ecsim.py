"""Test-only evaluator of the small ec programs of these tests.

It reads one node on the base clock (no clocks, calls or tuples) and runs it
reaction by reaction straight from the equations, so that it gives an
oracle independent of the compiler: the output sequence of a program, and
by brute force the set of reachable vectors of its boolean memories (the
first-instant flag and the previous value of every "pre" operand).
"""

import itertools
import re

import ocsim

_TOKEN = re.compile(r"\s*(--[^\n]*|\(\*.*?\*\)|->|=>|<>|<=|>=|[A-Za-z_][A-Za-z0-9_]*|"
                    r"\d+\.\d*(?:[eE][+-]?\d+)?|\d+|[-+*/%()=<>;:,.])", re.S)


def tokenize(text):
    tokens = []
    pos = 0
    text = text.rstrip()
    while pos < len(text):
        m = _TOKEN.match(text, pos)
        if not m:
            raise ValueError("ec text not understood at %r" % text[pos:pos + 20])
        pos = m.end()
        tok = m.group(1)
        if not tok.startswith("--") and not tok.startswith("(*"):
            tokens.append(tok)
    return tokens


class Program:
    def __init__(self, text):
        self.toks = tokenize(text)
        self.pos = 0
        self.inputs, self.outputs, self.locals = [], [], []
        self.eqs, self.asserts = {}, []
        self._node()

    def _peek(self):
        return self.toks[self.pos] if self.pos < len(self.toks) else None

    def _take(self, t=None):
        tok = self.toks[self.pos]
        if t is not None and tok != t:
            raise ValueError("expected %r, found %r" % (t, tok))
        self.pos += 1
        return tok

    def _vars(self, into):
        while True:
            names = [self._take()]
            while self._peek() == ",":
                self._take()
                names.append(self._take())
            self._take(":")
            ty = self._take()
            into.extend((n, ty) for n in names)
            if self._peek() == ";" and self.toks[self.pos + 1] not in (")", "let"):
                self._take()
                continue
            if self._peek() == ";":
                self._take()
            return

    def _node(self):
        self._take("node")
        self.name = self._take()
        self._take("(")
        self._vars(self.inputs)
        self._take(")")
        self._take("returns")
        self._take("(")
        self._vars(self.outputs)
        self._take(")")
        self._take(";")
        if self._peek() == "var":
            self._take()
            self._vars(self.locals)
        self._take("let")
        while self._peek() != "tel":
            if self._peek() == "assert":
                self._take()
                self.asserts.append(self._exp())
            else:
                name = self._take()
                self._take("=")
                self.eqs[name] = self._exp()
            self._take(";")

    # Precedence climbing, loosest first.
    _BINARY = [["->"], ["=>"], ["or"], ["xor"], ["and"], ["=", "<>"], ["<", "<=", ">=", ">"],
               ["+", "-"], None, ["*", "/", "%", "mod", "div"]]

    def _exp(self):
        if self._peek() == "if":
            self._take()
            c = self._exp()
            self._take("then")
            t = self._exp()
            self._take("else")
            return ("if", c, t, self._exp())
        return self._level(0)

    def _level(self, k):
        if k == len(self._BINARY):
            return self._unary()
        ops = self._BINARY[k]
        if ops is None:
            if self._peek() == "not":
                self._take()
                return ("not", self._level(k))
            return self._level(k + 1)
        left = self._level(k + 1)
        while self._peek() in ops:
            op = self._take()
            if op == "=>":
                return ("=>", left, self._level(k))
            if self._peek() == "if":
                right = self._exp()
            else:
                right = self._level(k + 1)
            left = (op, left, right)
        return left

    def _unary(self):
        tok = self._take()
        if tok == "-":
            return ("neg", self._unary())
        if tok == "pre":
            return ("pre", self._unary())
        if tok == "(":
            e = self._exp()
            self._take(")")
            return e
        if tok == "if":
            self.pos -= 1
            return self._exp()
        if tok in ("true", "false"):
            return ("const", tok == "true")
        if re.fullmatch(r"\d+", tok):
            return ("const", int(tok))
        if re.fullmatch(r"\d+\..*", tok):
            return ("const", float(tok))
        return ("id", tok)

    def memories(self):
        found = []

        def walk(e):
            if e[0] == "pre" and e[1] not in found:
                found.append(e[1])
            for sub in e[1:]:
                if isinstance(sub, tuple):
                    walk(sub)
        for e in list(self.eqs.values()) + self.asserts:
            walk(e)
        return found


class Runner:
    def __init__(self, program):
        self.p = program
        self.mems = program.memories()

    def initial(self):
        return (True,) + (None,) * len(self.mems)

    def step(self, state, inputs):
        """(outputs, next state, assertions hold) of one reaction."""
        first = state[0]
        memo = {}

        def ev(e):
            kind = e[0]
            if kind == "const":
                return e[1]
            if kind == "id":
                name = e[1]
                if name in inputs:
                    return inputs[name]
                if name not in memo:
                    memo[name] = ev(self.p.eqs[name])
                return memo[name]
            if kind == "pre":
                return state[1 + self.mems.index(e[1])]
            if kind == "->":
                return ev(e[1]) if first else ev(e[2])
            if kind == "if":
                c = ev(e[1])
                return None if c is None else ev(e[2]) if c else ev(e[3])
            args = [ev(a) for a in e[1:]]
            if any(a is None or a == "divzero" for a in args):
                return None
            if kind == "not":
                return not args[0]
            if kind == "neg":
                return -args[0]
            a, b = args
            return {"and": lambda: a and b, "or": lambda: a or b, "xor": lambda: a != b,
                    "=>": lambda: (not a) or b, "=": lambda: a == b, "<>": lambda: a != b,
                    "<": lambda: a < b, "<=": lambda: a <= b, ">": lambda: a > b,
                    ">=": lambda: a >= b, "+": lambda: a + b, "-": lambda: a - b,
                    "*": lambda: a * b,
                    "/": lambda: ocsim._div(a, b) if isinstance(a, int) else a / b,
                    "div": lambda: ocsim._div(a, b), "mod": lambda: ocsim._mod(a, b),
                    "%": lambda: ocsim._mod(a, b)}[kind]()

        outputs = {name: ev(("id", name)) for name, _ in self.p.outputs}
        holds = all(ev(a) is not False for a in self.p.asserts)
        nxt = (False,) + tuple(ev(m) for m in self.mems)
        return outputs, nxt, holds

    def run(self, sequence):
        state = self.initial()
        trace = []
        for inputs in sequence:
            out, state, _ = self.step(state, inputs)
            trace.append(out)
        return trace

    def reachable_vectors(self):
        """Brute force over every boolean input valuation; None when some
        memory is not boolean."""
        names = [n for n, _ in self.p.inputs]
        seen = {self.initial()}
        todo = [self.initial()]
        while todo:
            s = todo.pop()
            for values in itertools.product([False, True], repeat=len(names)):
                _, nxt, holds = self.step(s, dict(zip(names, values)))
                if any(v is not None and not isinstance(v, bool) for v in nxt):
                    return None
                if holds and nxt not in seen:
                    seen.add(nxt)
                    todo.append(nxt)
        return len(seen)


def load(path):
    with open(path) as f:
        return Program(f.read())
