#!/bin/sh
# Runs the interpreter benchmark against the native versions of the same
# programs and prints one line per program with the speed ratio.
#
# usage: run_bench.sh BUILD_DIR [SIZE...]     (sizes default to 1000 10000 100000)
#
# Programs and native versions built by CMake (sizes 1000 and 10000) are
# taken from BUILD_DIR/bench/zorvik; the others are generated and compiled
# (c++ -O2) in a private temporary directory, removed at the end.
set -eu
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [SIZE...]" >&2
  exit 1
fi
here=$(cd "$(dirname "$0")" && pwd)
built=$1/bench/zorvik
shift
sizes=${*:-1000 10000 100000}
driver=$built/zorvik_bench
[ -x "$driver" ] || { echo "$driver: not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
CXX=${CXX:-c++}

for n in $sizes; do
  # About 2*10^7 item evaluations per program.
  steps=$((20000000 / (n * 6)))
  [ "$steps" -ge 10 ] || steps=10
  for family in counters adder boolnet; do
    ec=$built/${family}_$n.ec
    native=$built/zorvik_native_${family}_$n
    if [ ! -f "$ec" ] || [ ! -x "$native" ]; then
      ec=$work/${family}_$n.ec
      native=$work/native_${family}_$n
      python3 "$here/gen_bench.py" "$family" "$n" "$ec" "$work/${family}_$n.cpp"
      echo "compiling the native $family $n (this takes a while)..." >&2
      $CXX -O2 -std=c++17 -o "$native" "$work/${family}_$n.cpp"
    fi
    z=$("$driver" -steps "$steps" "$ec")
    c=$("$native" "$steps")
    # The native programs are so much faster that their speed is taken from
    # a run of 100 times the steps, whose time the timer's noise cannot hide.
    ct=$("$native" $((steps * 100)))
    echo "$z"
    echo "$ct"
    zr=$(echo "$z" | sed -n 's/.* \([0-9.]*\) reactions\/s.*/\1/p')
    cr=$(echo "$ct" | sed -n 's/.* \([0-9.]*\) reactions\/s.*/\1/p')
    zs=$(echo "$z" | sed -n 's/.*checksum \([0-9]*\).*/\1/p')
    cs=$(echo "$c" | sed -n 's/.*checksum \([0-9]*\).*/\1/p')
    same=yes
    [ "$zs" = "$cs" ] || same="NO ($zs against $cs)"
    awk -v f="$family" -v n="$n" -v z="$zr" -v c="$cr" -v s="$same" \
      'BEGIN { printf "=> %s %d: native / interpreter = %.1f, same outputs: %s\n\n", f, n, c / z, s }'
  done
done
