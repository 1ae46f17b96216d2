#!/usr/bin/env bash
# run_all.sh DIR PROGRAM [ARGS...]: runs PROGRAM ARGS FILE for every file of
# DIR, in a fresh directory each, with an empty standard input and a limit
# of 10 seconds. A run breaks the rules when it is killed by a signal or the
# limit (status 128 or more), when it fails (status not 0) without a word on
# either stream, or when it fails and leaves an oc file behind. Prints each
# such run and a summary; the status is 1 when a run broke the rules.
set -u
dir=$(cd "$1" && pwd)
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
total=0 accepted=0 refused=0 bad=0
for f in "$dir"/*; do
  total=$((total + 1))
  run=$work/run
  rm -rf "$run" && mkdir "$run"
  (cd "$run" && timeout -k 2 10 "$@" "$f" </dev/null >"$work/out" 2>"$work/err")
  status=$?
  left=$(cd "$run" && find . -name '*.oc' | head -1)
  if [ $status -ge 124 ]; then
    echo "BROKEN $(basename "$f"): status $status (signal or time limit)"
    bad=$((bad + 1))
  elif [ $status -ne 0 ] && [ ! -s "$work/out" ] && [ ! -s "$work/err" ]; then
    echo "BROKEN $(basename "$f"): status $status without a message"
    bad=$((bad + 1))
  elif [ $status -ne 0 ] && [ -n "$left" ]; then
    echo "BROKEN $(basename "$f"): status $status but $left was written"
    bad=$((bad + 1))
  elif [ $status -eq 0 ]; then
    accepted=$((accepted + 1))
  else
    refused=$((refused + 1))
  fi
done
echo "$total inputs: $accepted accepted, $refused refused with a message, $bad broken"
[ $bad -eq 0 ]
