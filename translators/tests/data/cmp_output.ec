-- An output that is a comparison, an input of the circuit.
node cmp_output(i: int) returns (big: bool);
let
  big = i > 0;
tel
