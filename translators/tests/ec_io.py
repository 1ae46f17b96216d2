"""What the checks of the translators against outside readers share: the
declarations of an ec node, RIF text for them, and the reactions zorvik
computes from it."""

import argparse
import concurrent.futures
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(TOP, "tests", "differential"))

import differential  # noqa: E402
import gen_ec  # noqa: E402,F401  (for the callers)


class Var:
    def __init__(self, name, typ):
        self.name = name
        self.typ = typ


def parse_decls(text):
    """ "a, b: bool; x: int" as Vars; "(a: bool) when c" as a plain a."""
    out = []
    for item in text.split(";"):
        item = re.sub(r"\bwhen\s+\w+", "", item).replace("(", "").replace(")", "").strip()
        if not item:
            continue
        names, typ = item.rsplit(":", 1)
        out += [Var(n.strip(), typ.strip()) for n in names.split(",")]
    return out


class Node:
    """The name, inputs and outputs of the node of an ec text."""

    def __init__(self, text):
        m = re.search(r"\bnode\s+(\w+)\s*\((.*?)\)\s*returns\s*\((.*?)\)\s*;\s*(var|let)\b",
                      text, re.S)
        if not m:
            raise ValueError("no node heading")
        self.name = m.group(1)
        self.inputs = parse_decls(m.group(2))
        self.outputs = parse_decls(m.group(3))


def value_text(typ, x):
    if typ == "bool":
        return "t" if x else "f"
    if typ == "int":
        return str(int(x))
    return gen_ec.fmt_real(float(x))


def rif_text(node, steps):
    """steps: one dict of input values per reaction."""
    lines = ["#inputs " + " ".join("%s:%s" % (v.name, v.typ) for v in node.inputs)]
    for k, values in enumerate(steps):
        lines.append("#step %d" % (k + 1))
        lines.append(" ".join(value_text(v.typ, values[v.name]) for v in node.inputs))
    return "\n".join(lines) + "\n"


def reactions(zorvik, ec_path, node, steps):
    """Per reaction, a dict of output name to value (None when absent or
    nil)."""
    return differential.run_zorvik(zorvik, ec_path, rif_text(node, steps), node)


Disagreement = differential.Disagreement


def arguments(doc, translator):
    """The command line of a check: the translator, zorvik, the random
    programs and the fixture files."""
    ap = argparse.ArgumentParser(description=doc.split("\n")[0])
    ap.add_argument("--" + translator, required=True)
    ap.add_argument("--zorvik", required=True)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--count", type=int, default=40)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("fixtures", nargs="*")
    return ap


def fixtures(paths):
    """(label, text) of each fixture file."""
    out = []
    for path in paths:
        with open(path) as f:
            out.append((os.path.basename(path), f.read()))
    return out


def run_all(check, jobs, nb_jobs):
    """check(*job) of every job, nb_jobs at a time; the results in order."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=nb_jobs) as pool:
        return list(pool.map(lambda job: check(*job), jobs))


def report(problems, nb_programs, detail=""):
    """Prints the problems and a count; answers the exit status."""
    for p in problems:
        print(p)
    print("%d programs, %d problems%s" % (nb_programs, len(problems), detail))
    return 1 if problems else 0
