#!/bin/bash
# Compiles one program whose signal names have each length given (both oc
# versions; the automaton algorithms in turn from one length to the next,
# and pure signals at every third length) and reads every result with the
# four oc tools. The compiler moves a name that would pass column 80
# to the next line, so the declarations break anywhere. Prints one line per
# length; a failure is reported and turns the status to 1.
status=0
algos=("" -data -data2 -demand)
i=0
for n in "$@"; do
  a=$(printf "a%.0s" $(seq "$n")); b=$(printf "b%.0s" $(seq "$n")); c=$(printf "c%.0s" $(seq "$n"))
  cat > p$n.ec <<EC
node p$n($a: bool; $b: int)
returns ($c: int; ${c:1}z: bool);
let
  $c = 0 -> if $a then pre $c + $b else pre $c;
  ${c:1}z = $a and not pre $a;
tel
EC
  runs=0
  variants=("${algos[i % 4]}")
  [ $((i % 3)) -eq 0 ] && variants+=(-pure)
  i=$((i + 1))
  for algo in "${variants[@]}"; do
    for v in oc5 oc2; do
      f=p$n${algo}_$v
      "$BRANNICK" -$v $algo p$n.ec -o $f.oc >/dev/null 2>&1 || { echo "$n: brannick -$v $algo failed"; status=1; continue; }
      for tool in "$TIVASK" "$ULDREM" "$VEXLOR"; do
        "$tool" $f.oc -o $f >/dev/null 2>&1 || { echo "$n: $(basename "$tool") $f failed"; status=1; }
      done
      "$WENDRAK" $f.oc >/dev/null 2>&1 || { echo "$n: wendrak $f failed"; status=1; }
      # Every name reaches the labels whole.
      grep -qE -- "[~+-]$a[~+-]$b/.*!${c:1}z, [0-9]+\)$" $f.aut || { echo "$n: $f.aut lacks the names"; status=1; }
      runs=$((runs + 1))
    done
  done
  echo "$n: $runs read"
done
exit $status
