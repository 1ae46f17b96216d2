"""Test-only reader and simulator of oc automata, versions 5 and 2.

The reader treats every run of blanks and line breaks as one separator, as
the writer may break a line between any two pieces. A break can also fall
inside a token that the writer puts in pieces ("$" or "@" and its number, a
number and its ":"); there it separates nothing. The simulator runs the
automaton reaction by reaction: the input values are put into the inputs'
variables, the current state's code runs (assignments, tests, emissions)
and its goto gives the next state. A reaction's result maps each emitted
output to its value; outputs not emitted are absent.
"""

import re


class OcError(Exception):
    pass


_TOKEN = re.compile(
    r"""\s*(?:
      (?P<comment>%[^%]*%)
    | (?P<goto><\d+>)
    | (?P<predef>\$\n?\d+)
    | (?P<const>@\n?(?:\$\n?)?\d+)
    | (?P<literal>\#[0-9A-Za-z_.+\-]+)
    | (?P<label>\d+\n?:)
    | (?P<number>\d+)
    | (?P<word>[A-Za-z_][A-Za-z0-9_]*:?)
    | (?P<punct>[(),:\-])
    )""",
    re.VERBOSE,
)


def tokenize(text):
    tokens = []
    pos = 0
    end = len(text.rstrip())
    while pos < end:
        m = _TOKEN.match(text, pos)
        if not m or m.end() == pos:
            raise OcError("unreadable text at %r" % text[pos:pos + 20])
        pos = m.end()
        kind = m.lastgroup
        if kind != "comment":
            tokens.append((kind, m.group(kind).replace("\n", "")))
    return tokens


class Reader:
    def __init__(self, tokens):
        self.tokens = tokens
        self.pos = 0

    def peek(self, k=0):
        if self.pos + k < len(self.tokens):
            return self.tokens[self.pos + k]
        return (None, None)

    def take(self, text=None):
        if self.pos >= len(self.tokens):
            raise OcError("unexpected end of file")
        tok = self.tokens[self.pos]
        if text is not None and tok[1] != text:
            raise OcError("expected %r, found %r" % (text, tok[1]))
        self.pos += 1
        return tok

    def skip_to(self, word):
        while self.peek()[1] != word:
            self.take()

    def index(self, v5):
        """An entry number: "k:" in version 5, "k" in version 2."""
        kind, text = self.take()
        if v5:
            if kind != "label":
                raise OcError("expected a numbered entry, found %r" % text)
            return int(text[:-1])
        if kind != "number":
            raise OcError("expected a number, found %r" % text)
        return int(text)

    def number(self):
        kind, text = self.take()
        if kind != "number":
            raise OcError("expected a number, found %r" % text)
        return int(text)

    def expression(self):
        kind, text = self.take()
        if kind == "number":
            # A bare index before an argument list calls a user function.
            if self.peek()[1] == "(":
                return ("ucall", int(text), self.arguments())
            return ("var", int(text))
        if kind == "const":
            if text.startswith("@$"):
                return ("bool", text == "@$1")
            return ("usrconst", int(text[1:]))
        if kind == "literal":
            lit = text[1:]
            if re.fullmatch(r"\d+", lit):
                return ("num", int(lit))
            return ("num", float(lit))
        if kind == "predef":
            fun = int(text[1:])
            return ("call", fun, self.arguments())
        raise OcError("unexpected %r in an expression" % text)

    def arguments(self):
        self.take("(")
        args = []
        if self.peek()[1] != ")":
            args.append(self.expression())
            while self.peek()[1] == ",":
                self.take()
                args.append(self.expression())
        self.take(")")
        return args


class Automaton:
    def __init__(self, text):
        self.signals = {}  # number -> (direction, name, pure, variable)
        self.var_types = {}
        self.var_init = {}
        self.actions = {}
        self.states = {}
        r = Reader(tokenize(text))
        head = r.take()[1]
        if head not in ("oc5:", "oc2:"):
            raise OcError("not an oc file")
        self.v5 = head == "oc5:"
        r.take("module:")
        self.module = r.take()[1]
        self.types = {}       # user type index -> name
        self.constants = {}   # user constant index -> name
        self.functions = {}   # function index -> name
        self.procedures = {}  # procedure index -> name
        self.user_procs = {}  # action -> index of the user procedure it calls
        # Version 5 omits the empty sections, version 2 writes every one.
        while True:
            word = r.take()[1]
            if word == "variables:":
                break
            if word in ("implications:", "exclusions:", "sensors:"):
                if r.number() != 0:
                    raise OcError("%s are not read" % word[:-1])
                continue
            count = r.number()
            for _ in range(count):
                if word == "signals:":
                    self._signal(r)
                elif word == "types:":
                    i = r.index(self.v5)
                    self.types[i] = r.take()[1]
                    for _ in range(4):
                        r.number()
                elif word == "constants:":
                    i = r.index(self.v5)
                    self.constants[i] = r.take()[1]
                    self._type(r)
                elif word == "functions:":
                    i = r.index(self.v5)
                    self.functions[i] = r.take()[1]
                    self._type_list(r)
                    r.take(":")
                    self._type(r)
                elif word == "procedures:":
                    i = r.index(self.v5)
                    self.procedures[i] = r.take()[1]
                    self._type_list(r)
                    self._type_list(r)
                else:
                    raise OcError("unknown section %r" % word)
            if self.v5:
                r.take("end:")
        for _ in range(r.number()):
            v = r.index(self.v5)
            self.var_types[v] = r.take()[1]
            if r.peek()[1] == "value:":
                r.take()
                self.var_init[v] = r.expression()
        if self.v5:
            r.take("end:")
        r.take("actions:")
        nb_actions = r.number()
        while len(self.actions) < nb_actions:
            self._action(r)
        if self.v5:
            r.take("end:")
            r.take("states:")
            self.nb_states = r.number()
            r.take("startpoint:")
            r.number()
            r.take("calls:")
            r.number()
            while r.peek()[1] != "end:":
                k = r.index(True)
                self.states[k] = self._code(r)
            r.take("end:")
            r.take("endmodule:")
        else:
            r.take("automaton:")
            while r.peek()[1] == "state:":
                r.take()
                k = r.number()
                self.states[k] = self._code(r)
            r.take("end:")
            self.nb_states = len(self.states)
        if r.pos != len(r.tokens):
            raise OcError("text after the end of the automaton")
        if sorted(self.states) != list(range(len(self.states))):
            raise OcError("states are not numbered 0 .. n-1")
        if self.nb_states != len(self.states):
            raise OcError("states count differs from the states written")
        self.nb_transitions = sum(self._count_gotos(c) for c in self.states.values())

    @staticmethod
    def _type(r):
        kind, text = r.take()
        if kind not in ("predef", "number"):
            raise OcError("expected a type, found %r" % text)
        return text

    def _type_list(self, r):
        r.take("(")
        types = []
        while r.peek()[1] != ")":
            if types:
                r.take(",")
            types.append(self._type(r))
        r.take(")")
        return types

    def _signal(self, r):
        s = r.index(self.v5)
        direction = r.take()[1]
        if direction not in ("input:", "output:"):
            raise OcError("bad signal %d" % s)
        name = r.take()[1]
        if not self.v5:
            r.number()
        else:
            r.take("-")
        kind = r.take()[1]
        if kind == "single:":
            var = r.number()
            if direction == "input:":
                r.take("bool:")
                r.number()
            self.signals[s] = (direction[:-1], name, False, var)
        elif kind == "pure:":
            var = None
            if direction == "input:":
                r.take("bool:")
                var = r.number()
            self.signals[s] = (direction[:-1], name, True, var)
        else:
            raise OcError("bad signal kind %r" % kind)

    def _action(self, r):
        a = r.index(self.v5)
        word = r.take()[1]
        if word == "goto:":
            self.actions[a] = ("goto",)
        elif word in ("present:", "output:"):
            self.actions[a] = (word[:-1], r.number())
        elif word == "if:":
            self.actions[a] = ("if", r.expression())
        elif word == "call:":
            kind, proc = r.take()
            r.take("(")
            targets = [r.number()]
            while r.peek()[1] == ",":
                r.take()
                targets.append(r.number())
            r.take(")")
            args = r.arguments()
            if kind != "predef":
                self.user_procs[a] = int(proc)
            if kind == "predef" or int(proc) < len(self.types):
                # A type's assignment procedure: $k, or a user type's bare index.
                if len(targets) != 1 or len(args) != 1:
                    raise OcError("an assignment takes one variable and one value")
                self.actions[a] = ("assign", targets[0], args[0])
            else:
                self.actions[a] = ("proc", int(proc), targets, args)
        else:
            raise OcError("unknown action %r" % word)

    def _code(self, r):
        """A sequence of references up to the next state or a closing test."""
        code = []
        while True:
            kind, text = r.peek()
            if kind == "goto":
                r.take()
                code.append(("goto", int(text[1:-1])))
            elif kind == "number" and not self.v5 and text == "0":
                r.take()
                code.append(("goto", r.number()))
            elif kind == "number":
                r.take()
                a = int(text)
                if a not in self.actions:
                    raise OcError("reference to unknown action %d" % a)
                if r.peek()[1] == "(":
                    r.take()
                    then_code = self._code(r)
                    r.take(")")
                    r.take("(")
                    else_code = self._code(r)
                    r.take(")")
                    code.append(("test", a, then_code, else_code))
                else:
                    code.append(("do", a))
            else:
                return code

    def _count_gotos(self, code):
        n = 0
        for item in code:
            if item[0] == "goto":
                n += 1
            elif item[0] == "test":
                n += self._count_gotos(item[2]) + self._count_gotos(item[3])
        return n

    # Static checks: every call names a declared procedure or function, and
    # no test reads a variable before it has a value.

    def undeclared_calls(self):
        """The (action, "procedure" or "function", index) triples of the
        calls of user procedures and functions that the header does not
        declare."""
        found = set()

        def functions_of(e, a):
            if e[0] == "ucall" and e[1] not in self.functions:
                found.add((a, "function", e[1]))
            if e[0] in ("call", "ucall"):
                for arg in e[2]:
                    functions_of(arg, a)

        for a, p in self.user_procs.items():
            if p not in self.procedures:
                found.add((a, "procedure", p))
        for a, act in self.actions.items():
            values = [act[2]] if act[0] == "assign" else act[3] if act[0] == "proc" else \
                [act[1]] if act[0] == "if" else []
            for e in values:
                functions_of(e, a)
        return sorted(found)


    def unassigned_tests(self, limit=4096):
        """The (state, action, variable) triples of the tests that some path
        of a state's code reaches before the variable is assigned. In the
        start state the variables of the inputs and those with an initial
        value count as assigned; in any other state, the variables that
        every way into it assigned (variables keep their values from one
        reaction to the next). A test met again on a path takes the branch
        it took before, unless one of its variables has been assigned since.
        Gives up on a state (and reports what it found) beyond `limit`
        distinct paths at one point."""
        start = set(self.var_init)
        for direction, _name, _pure, var in self.signals.values():
            if direction == "input" and var is not None:
                start.add(var)
        reads = {}
        found = set()

        def read_by(a):
            if a not in reads:
                act = self.actions[a]
                out = set()
                if act[0] == "if":
                    _vars_of(act[1], out)
                reads[a] = frozenset(out)
            return reads[a]

        def walk(state, code, paths, entries):
            """The paths out of code; entries gets, per goto target, what
            every path reaching that goto has assigned."""
            for item in code:
                if not paths:
                    break
                if item[0] == "goto":
                    for asg, _known in paths:
                        t = item[1]
                        entries[t] = entries[t] & asg if t in entries else asg
                    continue
                act = self.actions[item[1]]
                if item[0] == "do":
                    done = [act[1]] if act[0] == "assign" else act[2] if act[0] == "proc" else []
                    for v in done:
                        paths = {(asg | {v}, frozenset(k for k in known if v not in read_by(k[0])))
                                 for asg, known in paths}
                    continue
                after = set()
                for asg, known in paths:
                    for v in read_by(item[1]) - asg:
                        found.add((state, item[1], v))
                    if (item[1], True) in known:
                        after |= walk(state, item[2], {(asg, known)}, entries)
                    elif (item[1], False) in known:
                        after |= walk(state, item[3], {(asg, known)}, entries)
                    else:
                        after |= walk(state, item[2], {(asg, known | {(item[1], True)})}, entries)
                        after |= walk(state, item[3], {(asg, known | {(item[1], False)})}, entries)
                    if len(after) > limit:
                        return set()
                paths = after
            return paths

        # What is assigned on entering each state only shrinks as more ways
        # into it are found, so the walks end; the tests found only grow.
        entry = {0: frozenset(start)}
        todo = [0]
        while todo:
            k = todo.pop()
            if k not in self.states:
                continue
            entries = {}
            walk(k, self.states[k], {(entry[k], frozenset())}, entries)
            for t, asg in entries.items():
                new = asg & entry[t] if t in entry else asg
                if t == 0:
                    new = new & entry[0]
                if new != entry.get(t):
                    entry[t] = new
                    todo.append(t)
        return sorted(found)

    # Simulation.

    def reset(self):
        self.state = 0
        self.vars = {v: None for v in self.var_types}
        for v, e in self.var_init.items():
            self.vars[v] = self.eval(e)

    def react(self, inputs):
        for s, (direction, name, pure, var) in self.signals.items():
            if direction == "input" and var is not None:
                self.vars[var] = inputs[name]
        self.emitted = {}
        self.next_state = None
        self._run(self.states[self.state])
        if self.next_state is None:
            raise OcError("state %d ends without a goto" % self.state)
        self.state = self.next_state
        return self.emitted

    def _run(self, code):
        for item in code:
            if item[0] == "goto":
                if self.next_state is not None:
                    raise OcError("two gotos in one reaction")
                self.next_state = item[1]
            elif item[0] == "do":
                self._do(self.actions[item[1]])
            else:
                act = self.actions[item[1]]
                if act[0] == "if":
                    cond = self.eval(act[1])
                elif act[0] == "present":
                    cond = self.vars[self.signals[act[1]][3]]
                else:
                    raise OcError("action %d is no test" % item[1])
                if cond is None:
                    raise OcError("test on a nil value")
                self._run(item[2] if cond else item[3])

    def _do(self, act):
        if act[0] == "assign":
            self.vars[act[1]] = self.eval(act[2])
        elif act[0] == "proc":
            raise OcError("procedure %s is not simulated" % self.procedures.get(act[1]))
        elif act[0] == "output":
            direction, name, pure, var = self.signals[act[1]]
            if name in self.emitted:
                raise OcError("output %s emitted twice" % name)
            self.emitted[name] = True if pure else self.vars[var]
        else:
            raise OcError("action %r cannot be done" % (act,))

    def eval(self, e):
        kind = e[0]
        if kind == "var":
            return self.vars[e[1]]
        if kind in ("bool", "num"):
            return e[1]
        if kind == "usrconst":
            raise OcError("user constants are not simulated")
        args = [self.eval(a) for a in e[2]]
        if kind == "ucall":
            return self._apply_user(e[1], args)
        return apply_predef(e[1], args)

    def _apply_user(self, f, args):
        """The functions of the user types compare and choose; of the
        declared functions, only the conversions are known here."""
        if f < 3 * len(self.types):
            return apply_predef(f % 3, args)
        name = self.functions.get(f)
        if name not in ("real2int", "int2real"):
            raise OcError("function %s is not simulated" % name)
        if args[0] is None or args[0] == "divzero":
            return None
        if name == "int2real":
            return float(args[0])
        # Truncation toward zero, as the interpreter does; out of 32 bits,
        # its smallest integer.
        x = args[0]
        return int(x) if -2147483649.0 < x < 2147483648.0 else -2147483648


def _vars_of(e, out):
    if e[0] == "var":
        out.add(e[1])
    elif e[0] not in ("bool", "num", "usrconst"):
        for a in e[-1]:
            _vars_of(a, out)


def _div(a, b):
    if b == 0:
        return "divzero"
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def _mod(a, b):
    if b == 0:
        return "divzero"
    return a - b * _div(a, b)


def apply_predef(f, args):
    if f in (2, 8, 27, 39):
        c, t, e = args
        if c is None:
            return None
        return t if c else e
    if any(a is None or a == "divzero" for a in args):
        return None
    if f <= 5:
        return [lambda a, b: a == b, lambda a, b: a != b, None, lambda a, b: a or b,
                lambda a, b: a and b, lambda a: not a][f](*args)
    if 6 <= f <= 18:
        ops = {6: lambda a, b: a == b, 7: lambda a, b: a != b, 9: lambda a, b: a < b,
               10: lambda a, b: a <= b, 11: lambda a, b: a > b, 12: lambda a, b: a >= b,
               13: lambda a, b: a + b, 14: lambda a, b: a - b, 15: lambda a, b: a * b,
               16: _mod, 17: _div, 18: lambda a: -a}
        return ops[f](*args)
    if 25 <= f <= 48:
        g = (f - 25) % 12
        ops = {0: lambda a, b: a == b, 1: lambda a, b: a != b, 3: lambda a, b: a < b,
               4: lambda a, b: a <= b, 5: lambda a, b: a > b, 6: lambda a, b: a >= b,
               7: lambda a, b: a + b, 8: lambda a, b: a - b, 9: lambda a, b: a * b,
               10: lambda a, b: "divzero" if b == 0 else a / b, 11: lambda a: -a}
        return ops[g](*args)
    raise OcError("unknown predefined function $%d" % f)


def load(path):
    with open(path) as f:
        return Automaton(f.read())


def run(automaton, sequence):
    automaton.reset()
    return [automaton.react(inputs) for inputs in sequence]


def _value(text):
    if text in ("t", "f"):
        return text == "t"
    try:
        return int(text)
    except ValueError:
        return float(text)


def _show(v):
    if v is None:
        return "nil"
    if isinstance(v, bool):
        return "t" if v else "f"
    return str(v)


def _zorvik_value(v):
    if v is None:
        return " ?"
    if isinstance(v, bool):
        return " t" if v else " f"
    if isinstance(v, float):
        return " %f" % v
    return " %d" % v


USAGE = "usage: ocsim.py [--check | --zorvik] FILE.oc < inputs\n"


def main(argv):
    """ocsim.py FILE.oc: one reaction per line of standard input, its inputs
    as name=value words (t and f for booleans); prints one line per reaction
    with the outputs in signal order, "?" for an absent one.
    ocsim.py --zorvik FILE.oc: the same reactions, but each line holds the
    input values in signal order and the outputs are printed as "zorvik -r"
    prints them, one value a line.
    ocsim.py --check FILE.oc: prints every call of an undeclared procedure
    or function and every test that reads a variable before it has a value
    (see Automaton.undeclared_calls and Automaton.unassigned_tests) and
    exits with 1 if there is one."""
    import sys
    args = argv[1:]
    mode = args.pop(0) if args and args[0] in ("--check", "--zorvik") else None
    if len(args) != 1:
        sys.stderr.write(USAGE)
        return 2
    aut = load(args[0])
    if mode == "--check":
        undeclared = aut.undeclared_calls()
        for action, what, index in undeclared:
            print("action %d calls the undeclared %s %d" % (action, what, index))
        early = aut.unassigned_tests()
        for state, action, var in early:
            print("state %d: action %d tests variable %d before it has a value" % (state, action, var))
        return 1 if undeclared or early else 0
    aut.reset()
    inputs = [s[1] for _, s in sorted(aut.signals.items()) if s[0] == "input"]
    outputs = [s[1] for _, s in sorted(aut.signals.items()) if s[0] == "output"]
    for line in sys.stdin:
        if mode == "--zorvik":
            words = line.split()
            if not words:
                continue
            emitted = aut.react({k: _value(v) for k, v in zip(inputs, words)})
            for o in outputs:
                print(_zorvik_value(emitted.get(o)))
            continue
        given = dict(w.split("=", 1) for w in line.split())
        emitted = aut.react({k: _value(v) for k, v in given.items()})
        print(" ".join("%s=%s" % (o, _show(emitted[o]) if o in emitted else "?") for o in outputs))
    return 0


if __name__ == "__main__":
    import sys
    sys.exit(main(sys.argv))
