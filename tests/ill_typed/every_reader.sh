#!/usr/bin/env bash
# every_reader.sh PROGRAM.ec: reads one program with every reader of ec
# files: brannick under each algorithm and control choice, zorvik and the
# translator tavorel, each in a directory of its own. When every reader
# refuses it alike (status 1, nothing on the standard output, no file
# left, one and the same message after the error header), prints that
# message once; otherwise one line per reader that differs.
# Needs $BRANNICK, $ZORVIK and $TAVOREL.
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
readers=("$BRANNICK -data" "$BRANNICK -data2" "$BRANNICK -demand" "$BRANNICK -demand2"
         "$BRANNICK -0" "$BRANNICK -0.5" "$BRANNICK -1" "$ZORVIK" "$TAVOREL")
first=
first_message=
report=
n=0
for reader in "${readers[@]}"; do
  n=$((n + 1))
  dir=reader$n
  mkdir "$dir"
  (cd "$dir" && $reader "$program" </dev/null >out 2>err; echo $? >status)
  # The header names the tool as invoked, or a blank when it has no name.
  message=$(sed '1{/ Error :$/d}' "$dir/err")
  left=$(cd "$dir" && ls | grep -v -x -e out -e err -e status)
  line="status $(cat "$dir/status"), $(wc -c <"$dir/out") bytes out, files: ${left:-none}: $message"
  if [ -z "$first" ]; then
    first=$line
    first_message=$message
  fi
  if [ "$line" != "$first" ] || [ "$(cat "$dir/status")" != 1 ] || [ -s "$dir/out" ] || [ -n "$left" ]; then
    read -r tool options <<<"$reader"
    report+="$(basename "$tool")${options:+ $options}: $line"$'\n'
  fi
  rm -rf "$dir"
done
if [ -z "$report" ]; then
  printf '%s\n' "$first_message"
else
  printf '%s' "$report"
  exit 1
fi
