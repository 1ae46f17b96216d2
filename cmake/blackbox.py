#!/usr/bin/env python3
"""Black-box test runner: runs programs on fixture files and compares
exact stdout, stderr, exit status and output files.

A .cases file holds one or more cases:

    # a comment (outside or inside a case)
    === name of the case
    setup: cp $DATA/prog.ec .          shell command run first (repeatable)
    run: $BRANNICK -tlex prog.ec       the command, run by bash in a fresh
                                       temporary directory; a line ending in
                                       a backslash continues on the next one
    stdin: inputs/a.rif                file fed on standard input
    stdin-text: 1 0                    a line fed on standard input (repeatable)
    status: 1                          expected exit status (default 0)
    stdout: golden/a.out               golden file for standard output
    stderr: golden/a.err               golden file for standard error
    stdout-has: text                   substring (repeatable; \\n \\t \\\\ escapes)
    stderr-has: text
    stdout-re: regex                   re.search with MULTILINE (repeatable)
    stderr-re: regex
    stdout-empty                       no output at all
    stderr-empty
    file: out.oc = golden/out.oc       a file the run must leave, compared
    no-file: out.oc                    a file the run must not leave
    timeout: 20                        seconds (default 60)

Paths of golden and input files are relative to the .cases file's directory.
The environment holds $DATA (that directory), $WORK (the temporary
directory) and one variable per program given with --prog NAME=path.

With BLACKBOX_UPDATE=1 in the environment, golden files that differ or are
missing are (re)written from the actual output instead of failing; check
every such file by hand before keeping it.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

FIELDS_MULTI = {"setup", "stdin-text", "stdout-has", "stderr-has",
                "stdout-re", "stderr-re", "file", "no-file"}
FIELDS_SINGLE = {"run", "stdin", "status", "stdout", "stderr", "timeout"}
FLAGS = {"stdout-empty", "stderr-empty"}


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            out.append({"n": "\n", "t": "\t", "r": "\r", "\\": "\\"}.get(n, "\\" + n))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def parse_cases(path):
    cases, case = [], None
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        stripped = line.strip()
        if stripped.startswith("==="):
            case = {"name": stripped[3:].strip(), "line": i}
            for k in FIELDS_MULTI:
                case[k] = []
            cases.append(case)
            continue
        if not stripped or stripped.startswith("#"):
            continue
        if case is None:
            raise SystemExit(f"{path}:{i}: text before the first '=== case'")
        if stripped in FLAGS:
            case[stripped] = True
            continue
        key, sep, value = line.partition(":")
        key = key.strip()
        if not sep or (key not in FIELDS_MULTI and key not in FIELDS_SINGLE):
            raise SystemExit(f"{path}:{i}: unknown field '{key}'")
        value = value[1:] if value.startswith(" ") else value
        while value.endswith("\\") and key == "run" and i < len(lines):
            value = value[:-1] + "\n" + lines[i]
            i += 1
        if key in FIELDS_MULTI:
            case[key].append(value)
        else:
            case[key] = value
    for c in cases:
        if "run" not in c:
            raise SystemExit(f"{path}:{c['line']}: case '{c['name']}' has no run:")
    return cases


def show(data, limit=4000):
    text = data.decode("utf-8", "replace")
    return text if len(text) <= limit else text[:limit] + "\n...[cut]"


def compare_golden(label, actual, golden_path, update, problems):
    if update:
        if not os.path.exists(golden_path) or open(golden_path, "rb").read() != actual:
            os.makedirs(os.path.dirname(golden_path) or ".", exist_ok=True)
            with open(golden_path, "wb") as f:
                f.write(actual)
            print(f"    updated {golden_path}")
        return
    if not os.path.exists(golden_path):
        problems.append(f"{label}: golden file {golden_path} is missing; actual:\n{show(actual)}")
        return
    expected = open(golden_path, "rb").read()
    if expected != actual:
        problems.append(f"{label} differs from {golden_path}\n--- expected\n{show(expected)}\n--- actual\n{show(actual)}")


def run_case(case, data_dir, env_base, update):
    problems = []
    work = tempfile.mkdtemp(prefix="blackbox-")
    try:
        env = dict(env_base, DATA=data_dir, WORK=work)
        for cmd in case["setup"]:
            r = subprocess.run(["bash", "-c", cmd], cwd=work, env=env,
                               stdin=subprocess.DEVNULL, capture_output=True)
            if r.returncode != 0:
                return [f"setup '{cmd}' failed ({r.returncode}): {show(r.stderr)}"]
        stdin = b""
        if "stdin" in case:
            with open(os.path.join(data_dir, case["stdin"]), "rb") as f:
                stdin = f.read()
        if case["stdin-text"]:
            stdin += "".join(unescape(t) + "\n" for t in case["stdin-text"]).encode()
        timeout = float(case.get("timeout", 60))
        try:
            r = subprocess.run(["bash", "-c", case["run"]], cwd=work, env=env,
                               input=stdin, capture_output=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            return [f"timed out after {timeout:g}s"]
        want = int(case.get("status", "0"))
        if r.returncode != want:
            problems.append(f"status {r.returncode}, expected {want}\n--- stdout\n{show(r.stdout)}\n--- stderr\n{show(r.stderr)}")
        for stream, actual in (("stdout", r.stdout), ("stderr", r.stderr)):
            if stream in case:
                compare_golden(stream, actual, os.path.join(data_dir, case[stream]), update, problems)
            text = actual.decode("utf-8", "replace")
            for sub in case[stream + "-has"]:
                if unescape(sub) not in text:
                    problems.append(f"{stream} lacks {sub!r}\n--- {stream}\n{show(actual)}")
            for rx in case[stream + "-re"]:
                if not re.search(rx, text, re.MULTILINE):
                    problems.append(f"{stream} does not match /{rx}/\n--- {stream}\n{show(actual)}")
            if case.get(stream + "-empty") and actual:
                problems.append(f"{stream} should be empty\n--- {stream}\n{show(actual)}")
        for spec in case["file"]:
            name, sep, golden = spec.partition("=")
            name, golden = name.strip(), golden.strip()
            produced = os.path.join(work, name)
            if not os.path.isfile(produced):
                problems.append(f"file {name} was not written")
                continue
            with open(produced, "rb") as f:
                compare_golden(f"file {name}", f.read(), os.path.join(data_dir, golden), update, problems)
        for name in case["no-file"]:
            if os.path.exists(os.path.join(work, name.strip())):
                problems.append(f"file {name.strip()} should not exist")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return problems


def main():
    ap = argparse.ArgumentParser(description="run black-box test tables")
    ap.add_argument("--prog", action="append", default=[], metavar="NAME=PATH")
    ap.add_argument("--env", action="append", default=[], metavar="NAME=VALUE")
    ap.add_argument("--only", help="run only cases whose name contains this text")
    ap.add_argument("cases", nargs="+")
    args = ap.parse_args()
    env = dict(os.environ)
    for item in args.prog + args.env:
        name, _, value = item.partition("=")
        env[name] = value
    update = os.environ.get("BLACKBOX_UPDATE") == "1"
    passed = failed = 0
    for path in args.cases:
        data_dir = os.path.dirname(os.path.abspath(path))
        for case in parse_cases(path):
            if args.only and args.only not in case["name"]:
                continue
            problems = run_case(case, data_dir, env, update)
            if problems:
                failed += 1
                print(f"FAIL {os.path.basename(path)}: {case['name']}")
                for p in problems:
                    print("    " + p.replace("\n", "\n    "))
            else:
                passed += 1
                print(f"ok   {os.path.basename(path)}: {case['name']}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
