#!/usr/bin/env python3
"""Structure check of oc files (versions 2 and 5) written by brannick.

    occheck.py [--summary] FILE.oc ...

Reads every file whole (blanks and line breaks are one separator, since the
writer may break a line between any two pieces) and checks: section counts
against their entries, entries numbered 0, 1, 2 ... in order, the signal
actions first and in signal order, every index (type, constant, function,
procedure, variable, action, state) inside its table, the action list in
order of first reference, "states:" and "calls:" against the automaton,
every path of a state's code ending with exactly one goto, and the end of
the file. Prints "FILE: ok" per file ("states N transitions T" with
--summary), or the first fault found and exits 1.
"""

import re
import sys

TOKEN = re.compile(r"""
    (?P<lit>\#[^\s(),<>]+)          # literal
  | (?P<const>@\$?\d+)              # constant
  | (?P<pre>\$\d+)                  # predefined index
  | (?P<num>\d+)
  | (?P<word>[A-Za-z_][A-Za-z0-9_]*:?)
  | (?P<punct>[():,<>\-])
""", re.X)


class OcError(Exception):
    pass


def tokenize(text):
    # Names of variables are comments: " %name: x%".
    text = re.sub(r"%[^%]*%", " ", text)
    # "$", "@" and "#" are pieces of their own, so a line may break right
    # after one of them.
    text = re.sub(r"([$@#])\s+", r"\1", text)
    pos, toks = 0, []
    for m in TOKEN.finditer(text):
        gap = text[pos:m.start()]
        if gap.strip():
            raise OcError("unexpected text %r" % gap.strip())
        toks.append(m.group(0))
        pos = m.end()
    if text[pos:].strip():
        raise OcError("unexpected text %r" % text[pos:].strip())
    return toks


class Reader:
    def __init__(self, toks, v5):
        self.t, self.i, self.v5 = toks, 0, v5

    def peek(self, k=0):
        return self.t[self.i + k] if self.i + k < len(self.t) else None

    def next(self):
        tok = self.peek()
        if tok is None:
            raise OcError("unexpected end of file")
        self.i += 1
        return tok

    def expect(self, want):
        tok = self.next()
        if tok != want:
            raise OcError("expected %r, found %r (token %d)" % (want, tok, self.i))
        return tok

    def number(self):
        tok = self.next()
        if not tok.isdigit():
            raise OcError("expected a number, found %r (token %d)" % (tok, self.i))
        return int(tok)

    def index_at(self, want, what):
        n = self.number()
        if n != want:
            raise OcError("%s %d numbered %d" % (what, want, n))
        if self.v5:
            self.expect(":")

    def at_index(self):
        """True when the next tokens start a numbered v5 entry or state."""
        tok = self.peek()
        return tok is not None and tok.isdigit() and self.peek(1) == ":"


class OcFile:
    def __init__(self, text, name):
        self.name = name
        self.v5 = text.startswith("oc5:")
        if not self.v5 and not text.startswith("oc2:"):
            raise OcError("neither oc5: nor oc2: at the start")
        if self.v5 and text.endswith("\n"):
            raise OcError("a version 5 file ends with endmodule: and no line break")
        if not self.v5 and not text.endswith("end:\n"):
            raise OcError("a version 2 file ends with end: and a line break")
        self.r = Reader(tokenize(text), self.v5)
        self.counts = {"types": 0, "constants": 0, "functions": 0, "procedures": 0,
                       "signals": 0, "variables": 0}
        self.signals = []
        self.var_types = []
        self.actions = []

    # -- expressions ---------------------------------------------------------
    def type_ref(self, tok):
        if tok.startswith("$"):
            if tok not in ("$0", "$1", "$3", "$4"):
                raise OcError("unknown predefined type %s" % tok)
        elif not tok.isdigit() or int(tok) >= self.counts["types"]:
            raise OcError("type %s out of range" % tok)

    def type_list(self, closer):
        types = []
        while self.r.peek() != closer:
            tok = self.r.next()
            if tok == ",":
                continue
            self.type_ref(tok)
            types.append(tok)
        self.r.expect(closer)
        return types

    def expr(self):
        r = self.r
        tok = r.next()
        if tok.startswith("#"):
            return
        if tok.startswith("@"):
            if tok in ("@$0", "@$1"):
                return
            if tok.startswith("@$") or int(tok[1:]) >= self.counts["constants"]:
                raise OcError("constant %s out of range" % tok)
            return
        if tok.startswith("$"):
            n = int(tok[1:])
            if not (0 <= n <= 18 or 25 <= n <= 48):
                raise OcError("unknown predefined function %s" % tok)
            self.args()
            return
        if tok.isdigit():
            if r.peek() == "(":
                if int(tok) >= self.counts["functions"]:
                    raise OcError("function %s out of range" % tok)
                self.args()
            elif int(tok) >= self.counts["variables"]:
                raise OcError("variable %s out of range" % tok)
            return
        raise OcError("bad expression at %r" % tok)

    def args(self):
        self.r.expect("(")
        self.expr()
        while self.r.peek() == ",":
            self.r.next()
            self.expr()
        self.r.expect(")")

    def var_index(self, tok):
        if not tok.isdigit() or int(tok) >= self.counts["variables"]:
            raise OcError("variable %s out of range" % tok)

    # -- header --------------------------------------------------------------
    def section_count(self, word):
        self.r.expect(word)
        n = self.r.number()
        self.counts[word[:-1]] = n
        return n

    def section_end(self):
        if self.v5:
            self.r.expect("end:")

    def header(self):
        r = self.r
        r.expect("oc5:" if self.v5 else "oc2:")
        r.expect("module:")
        r.next()
        order = ["types:", "constants:", "functions:", "procedures:"]
        # Version 5 leaves empty sections out; version 2 writes them all.
        for word in order:
            if r.peek() == word:
                getattr(self, "sec_" + word[:-1])(self.section_count(word))
            elif not self.v5:
                raise OcError("version 2 has no %s section" % word)
        if not self.v5:
            self.actions.append(("goto",))
        if r.peek() == "signals:":
            self.sec_signals(self.section_count("signals:"))
        elif not self.v5:
            raise OcError("version 2 has no signals: section")
        if not self.v5:
            for word in ("implications:", "exclusions:", "sensors:"):
                r.expect(word)
                if r.number() != 0:
                    raise OcError("%s is not 0" % word)
        self.sec_variables(self.section_count("variables:"))
        # The checks of types in signals wait for the variables.
        for kind, var, pure in self.signals:
            if var is not None:
                self.var_index(str(var))
                if pure and self.var_types[var] != "$0":
                    raise OcError("pure input on a variable that is not boolean")

    def sec_types(self, n):
        for i in range(n):
            self.r.index_at(i, "type")
            self.r.next()
            got = [self.r.number() for _ in range(4)]
            if got != [i, 3 * i, 3 * i + 1, 3 * i + 2]:
                raise OcError("type %d has indices %s" % (i, got))
        self.section_end()

    def sec_constants(self, n):
        for j in range(n):
            self.r.index_at(j, "constant")
            self.r.next()
            self.type_ref(self.r.next())
        self.section_end()

    def sec_functions(self, n):
        nt = self.counts["types"]
        for k in range(n):
            self.r.index_at(k, "function")
            name = self.r.next()
            self.r.expect("(")
            self.type_list(")")
            self.r.expect(":")
            self.type_ref(self.r.next())
            if k < 3 * nt:
                want = ("_eq_", "_ne_", "_cond_")[k % 3]
                if not name.startswith(want):
                    raise OcError("function %d is %s, not %s..." % (k, name, want))
        if n < 3 * nt:
            raise OcError("fewer functions than 3 per user type")
        self.section_end()

    def sec_procedures(self, n):
        nt = self.counts["types"]
        for k in range(n):
            self.r.index_at(k, "procedure")
            name = self.r.next()
            self.r.expect("(")
            outs = self.type_list(")")
            self.r.expect("(")
            self.type_list(")")
            if k < nt and (not name.startswith("_assign_") or outs != [str(k)]):
                raise OcError("procedure %d is not the assignment of type %d" % (k, k))
            if not outs:
                raise OcError("procedure %d has no result" % k)
        if n < nt:
            raise OcError("fewer procedures than user types")
        self.section_end()

    def sec_signals(self, n):
        r = self.r
        for s in range(n):
            r.index_at(s, "signal")
            kind = r.next()
            if kind not in ("input:", "output:"):
                raise OcError("signal %d is %r" % (s, kind))
            r.next()
            if self.v5:
                r.expect("-")
            else:
                if r.number() != s + 1:
                    raise OcError("signal %d has not action %d" % (s, s + 1))
            style = r.next()
            var, pure = None, False
            if style == "single:":
                var = r.number()
                if kind == "input:":
                    r.expect("bool:")
                    r.expect("0")
            elif style == "pure:":
                pure = True
                if kind == "input:":
                    r.expect("bool:")
                    var = r.number()
            else:
                raise OcError("signal %d is neither single nor pure" % s)
            self.signals.append((kind, var, pure and kind == "input:"))
        self.section_end()

    def sec_variables(self, n):
        r = self.r
        for v in range(n):
            r.index_at(v, "variable")
            t = r.next()
            self.type_ref(t)
            self.var_types.append(t)
            if r.peek() == "value:":
                r.next()
                self.expr()
        self.section_end()

    # -- actions -------------------------------------------------------------
    def action_list(self):
        r = self.r
        r.expect("actions:")
        n = r.number()
        first = len(self.actions)
        for a in range(n):
            if a == 0 and not self.v5:
                r.index_at(0, "action")
                r.expect("goto:")
                continue
            r.index_at(a, "action")
            word = r.next()
            if word in ("present:", "output:"):
                s = r.number()
                if s >= len(self.signals):
                    raise OcError("action %d names signal %d" % (a, s))
                want = "input:" if word == "present:" else "output:"
                if self.signals[s][0] != want or a != s + first:
                    raise OcError("signal action %d out of place" % a)
                # A presence test is always followed by its two branches.
                self.actions.append(("if" if word == "present:" else "signal", s))
            elif word == "call:":
                proc = r.next()
                if proc.startswith("$"):
                    if proc not in ("$0", "$1", "$3", "$4"):
                        raise OcError("unknown predefined procedure %s" % proc)
                elif int(proc) >= self.counts["procedures"]:
                    raise OcError("procedure %s out of range" % proc)
                r.expect("(")
                while r.peek() != ")":
                    tok = r.next()
                    if tok != ",":
                        self.var_index(tok)
                r.expect(")")
                if r.peek() == "(":
                    self.args()
                self.actions.append(("call",))
            elif word == "if:":
                self.expr()
                self.actions.append(("if",))
            else:
                raise OcError("action %d is %r" % (a, word))
        if len(self.actions) != n:
            raise OcError("actions: %d but %d signal actions" % (n, len(self.signals)))
        if len([x for x in self.actions if len(x) == 2]) != len(self.signals):
            raise OcError("not one action per signal")

    # -- automaton -----------------------------------------------------------
    def code(self, closers):
        """Parses a code sequence; returns (refs, paths) where paths is a list
        of the goto counts of every path, the last of each being a goto."""
        r = self.r
        seq = []
        while True:
            tok = r.peek()
            if tok is None or tok in closers:
                break
            if self.v5 and r.at_index():
                break
            if not self.v5 and tok == "state:":
                break
            if tok == "<":
                r.next()
                seq.append(("goto", r.number()))
                r.expect(">")
            elif tok.isdigit():
                a = r.number()
                if a == 0 and not self.v5:
                    seq.append(("goto", r.number()))
                    continue
                if a >= len(self.actions):
                    raise OcError("action %d out of range" % a)
                if self.actions[a][0] == "if":
                    r.expect("(")
                    then = self.code(")")
                    r.expect(")")
                    r.expect("(")
                    other = self.code(")")
                    r.expect(")")
                    seq.append(("if", a, then, other))
                else:
                    if r.peek() == "(":
                        raise OcError("action %d is no test but has branches" % a)
                    seq.append(("act", a))
            else:
                break
        return seq

    def walk(self, seq, state):
        """Counts references, collects first uses and gotos, and checks that
        every path ends with exactly one goto."""
        ended = False
        for item in seq:
            if ended:
                raise OcError("state %d: code after a goto" % state)
            self.calls += 1
            if item[0] == "goto":
                self.gotos.append(item[1])
                ended = True
            else:
                if item[1] not in self.first_use:
                    self.first_use[item[1]] = len(self.first_use)
                if item[0] == "if":
                    e1 = self.walk(item[2], state)
                    e2 = self.walk(item[3], state)
                    if e1 != e2:
                        raise OcError("state %d: only one branch of a test ends" % state)
                    ended = e1
        return ended

    def automaton(self):
        r = self.r
        if self.v5:
            r.expect("end:")
            r.expect("states:")
            declared = r.number()
            r.expect("startpoint:")
            r.expect("0")
            r.expect("calls:")
            declared_calls = r.number()
        else:
            r.expect("automaton:")
        states = 0
        self.calls, self.gotos, self.first_use = 0, [], {}
        while r.peek() != "end:":
            if self.v5:
                r.index_at(states, "state")
            else:
                r.expect("state:")
                if r.number() != states:
                    raise OcError("state %d numbered otherwise" % states)
            seq = self.code(("end:",))
            if not self.walk(seq, states):
                raise OcError("state %d: a path without a goto" % states)
            states += 1
        r.expect("end:")
        if self.v5:
            r.expect("endmodule:")
            if states != declared:
                raise OcError("states: %d but %d states" % (declared, states))
            if self.calls != declared_calls:
                raise OcError("calls: %d but %d references" % (declared_calls, self.calls))
        if r.peek() is not None:
            raise OcError("text after the end: %r" % r.peek())
        for g in self.gotos:
            if g >= states:
                raise OcError("goto %d out of %d states" % (g, states))
        # Non-signal actions are written on first use, so their numbers
        # follow their first references, and each one is referenced.
        own = [a for a, x in enumerate(self.actions) if len(x) == 1 and x[0] in ("call", "if")]
        used = sorted((self.first_use[a], a) for a in own if a in self.first_use)
        if len(used) != len(own):
            missing = [a for a in own if a not in self.first_use]
            raise OcError("action %d is never referenced" % missing[0])
        if [a for _, a in used] != own:
            raise OcError("actions not numbered in order of first reference")
        self.nb_states = states

    def check(self):
        self.header()
        self.action_list()
        self.automaton()


def main(argv):
    summary = False
    if argv and argv[0] == "--summary":
        summary, argv = True, argv[1:]
    if not argv:
        print(__doc__.strip().split("\n")[2].strip(), file=sys.stderr)
        return 2
    for path in argv:
        with open(path, encoding="latin-1") as f:
            text = f.read()
        try:
            oc = OcFile(text, path)
            oc.check()
        except OcError as e:
            print("%s: %s" % (path, e))
            return 1
        if summary:
            print("%s: ok, states %d transitions %d" % (path, oc.nb_states, len(oc.gotos)))
        else:
            print("%s: ok" % path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
