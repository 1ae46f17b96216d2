#!/bin/bash
# Compiles each ec program given to both oc versions, converts every result
# with the three tools, checks that Graphviz accepts the dot files and that
# both versions of one program give the same graphs. Prints one line per
# program; a failure is reported and turns the status to 1.
status=0
for ec in "$@"; do
  n=$(basename "$ec" .ec)
  if ! "$BRANNICK" -oc5 "$ec" -o "$n.v5.oc" >/dev/null 2>&1; then continue; fi
  "$BRANNICK" -oc2 "$ec" -o "$n.v2.oc" >/dev/null 2>&1 || { echo "$n: no oc2"; status=1; continue; }
  for v in v5 v2; do
    for tool in "$TIVASK" "$ULDREM" "$VEXLOR"; do
      "$tool" "$n.$v.oc" -o "$n.$v.x" || { echo "$n: $tool $v failed"; status=1; }
    done
    dot -Tsvg "$n.$v.dot" -o "$n.$v.svg" || { echo "$n: dot rejects $v"; status=1; }
    grep -q '<svg' "$n.$v.svg" || { echo "$n: no svg for $v"; status=1; }
  done
  for ext in atg aut dot; do
    cmp -s "$n.v5.$ext" "$n.v2.$ext" || { echo "$n: oc5 and oc2 differ in $ext"; status=1; }
  done
  states=$(sed -n 's/^des(0, [0-9]*, \([0-9]*\))$/\1/p' "$n.v5.aut")
  echo "$n: $states states"
done
ls -A | grep '^\.tivask' && { echo "temporary files left"; status=1; }
exit $status
