#!/usr/bin/env python3
"""fennup's OCaml text compiles and computes what zorvik computes.

For random combinational boolean programs (locals over inputs and earlier
locals with not, and, or, xor, =>, =, <> and if; every other program with
names of 75 characters, some loaded with -nomin), fennup writes the
property's term and the table of its named locals; ocamlc compiles that text
with a definition of the term type and an evaluator, which prints the
property for every assignment of the inputs. zorvik must print the same
value of the first output for each assignment.

  fennup_ocaml.py --fennup F --zorvik Z --ocamlc C [--seed N] [--count K]
"""

import argparse
import itertools
import os
import random
import subprocess
import sys
import tempfile

PRELUDE = """type be = BE_var of string | BE_true | BE_false | BE_not of be
  | BE_and of be * be | BE_or of be * be | BE_xor of be * be
  | BE_eq of be * be | BE_ite of be * be * be
"""

EVAL = """
let rec eval ht env = function
  | BE_var n -> (match Hashtbl.find_opt ht n with Some t -> eval ht env t | None -> List.assoc n env)
  | BE_true -> true
  | BE_false -> false
  | BE_not a -> not (eval ht env a)
  | BE_and (a, b) -> eval ht env a && eval ht env b
  | BE_or (a, b) -> eval ht env a || eval ht env b
  | BE_xor (a, b) -> eval ht env a <> eval ht env b
  | BE_eq (a, b) -> eval ht env a = eval ht env b
  | BE_ite (c, a, b) -> if eval ht env c then eval ht env a else eval ht env b
let () =
  let (ht, prop) = %s () in
  List.iter (fun env -> print_endline (if eval ht env prop then "t" else "f")) [%s]
"""


def name(base, long):
    return (base + "_" + "x" * 75)[:75] if long else base


def expr(r, names, depth):
    if depth == 0 or r.random() < 0.25:
        return r.choice(names + ["true", "false"] if r.random() < 0.1 else names)
    a = expr(r, names, depth - 1)
    b = expr(r, names, depth - 1)
    op = r.choice(["not", "and", "or", "xor", "=>", "=", "<>", "if"])
    if op == "not":
        return "(not %s)" % a
    if op == "if":
        return "(if %s then %s else %s)" % (expr(r, names, depth - 1), a, b)
    return "(%s %s %s)" % (a, op, b)


def program(seed):
    r = random.Random(seed)
    long = seed % 2 == 1
    node = name("prop%d" % seed, long)
    inputs = [name("a%d" % k, long) for k in range(r.randint(1, 4))]
    locals_ = [name("l%d" % k, long) for k in range(r.randint(0, 4))]
    out = name("o", long)
    lines, visible = [], list(inputs)
    for l in locals_:
        lines.append("  %s = %s;" % (l, expr(r, visible, 3)))
        visible.append(l)
    lines.append("  %s = %s;" % (out, expr(r, visible, 4)))
    r.shuffle(lines)
    text = "node %s(%s: bool) returns (%s: bool);\n" % (node, ", ".join(inputs), out)
    if locals_:
        text += "var %s: bool;\n" % ", ".join(locals_)
    text += "let\n%s\ntel\n" % "\n".join(lines)
    return node, inputs, text


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--fennup", required=True)
    ap.add_argument("--zorvik", required=True)
    ap.add_argument("--ocamlc", required=True)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--count", type=int, default=40)
    args = ap.parse_args()
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        for seed in range(args.seed, args.seed + args.count):
            node, inputs, text = program(seed)
            ec = os.path.join(tmp, "p%d.ec" % seed)
            with open(ec, "w") as f:
                f.write(text)
            rows = list(itertools.product([True, False], repeat=len(inputs)))
            rif = "".join(" ".join("T" if v else "F" for v in row) + "\n" for row in rows)
            z = subprocess.run([args.zorvik, "-r", ec], input=rif.encode(), capture_output=True)
            want = [line.strip() for line in z.stdout.decode().splitlines()]
            cmd = [args.fennup, "-stdout", ec] + (["-nomin"] if seed % 3 == 0 else [])
            fen = subprocess.run(cmd, capture_output=True)
            envs = "; ".join("[%s]" % "; ".join('("%s", %s)' % (n, "true" if v else "false")
                                               for n, v in zip(inputs, row)) for row in rows)
            ml = os.path.join(tmp, "p%d.ml" % seed)
            with open(ml, "w") as f:
                f.write(PRELUDE + fen.stdout.decode() + EVAL % (node, envs))
            exe = os.path.join(tmp, "p%d.byte" % seed)
            c = subprocess.run([args.ocamlc, "-o", exe, ml], capture_output=True, cwd=tmp)
            got = subprocess.run([exe], capture_output=True).stdout.decode().split() if c.returncode == 0 else None
            if fen.returncode != 0 or z.returncode != 0 or got != want:
                print("seed %d:\n%s--- fennup (status %d)\n%s%s--- ocamlc\n%s--- zorvik %s, OCaml %s"
                      % (seed, text, fen.returncode, fen.stdout.decode(), fen.stderr.decode(),
                         c.stderr.decode(), want, got))
                failures += 1
    print("%d programs, %d computed otherwise" % (args.count, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
