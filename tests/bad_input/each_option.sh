#!/usr/bin/env bash
# each_option.sh FILE "OPTIONS" COMMAND...: runs COMMAND OPTION FILE for
# each option, three at a time (a deep input takes seconds and hundreds of
# megabytes a run), each in a fresh directory, and prints a line a run in the
# order of the options: the option, the status, the oc files left whole
# (ending in "endmodule:") and, after a failure, the end of its output.
set -u
file=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
options=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
i=0
for o in $options; do
  i=$((i + 1))
  [ "$(jobs -r | wc -l)" -ge 3 ] && wait -n
  mkdir "$work/$i"
  (cd "$work/$i" && "$@" "$o" "$file" </dev/null >out 2>&1; echo $? >status) &
done
wait
i=0
for o in $options; do
  i=$((i + 1))
  cd "$work/$i"
  whole=$(for f in *.oc; do [ -f "$f" ] && [ "$(tail -n 1 "$f")" = "endmodule:" ] && printf ' %s' "$f"; done)
  echo "$o: status $(cat status)$whole"
  [ "$(cat status)" = 0 ] || tail -n 3 out
done
