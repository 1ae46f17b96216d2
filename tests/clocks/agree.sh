#!/usr/bin/env bash
# agree.sh PROGRAM.ec INPUTS: runs the program in zorvik on the inputs, one
# reaction a line, and prints its outputs, one reaction a line. Then
# compiles it with brannick under every algorithm, checks each automaton
# for tests of unassigned variables and runs it in the test oc simulator on
# the same inputs; each automaton that fails or gives other values than
# zorvik is named on a line of its own, and the status is 1.
# Needs $BRANNICK, $ZORVIK and $OCSIM.
set -u
program=$1
inputs=$2
$ZORVIK -r "$program" <"$inputs" >want || exit 1
steps=$(grep -c . "$inputs")
per=$(($(wc -l <want) / steps))
paste -d ' ' $(printf -- '- %.0s' $(seq "$per")) <want
status=0
for options in "-data" "-data2" "-demand" "-demand2" "-data -1" "-demand -2" "-demand2 -oc2"; do
  if ! $BRANNICK $options -o a.oc "$program" 2>err; then
    echo "brannick $options: refused: $(tr '\n' ' ' <err)"
    status=1
    continue
  fi
  python3 "$OCSIM" --check a.oc >/dev/null || { echo "brannick $options: a test before an assignment"; status=1; }
  python3 "$OCSIM" --zorvik a.oc <"$inputs" >got
  cmp -s want got || { echo "brannick $options: other values"; status=1; }
done
exit $status
