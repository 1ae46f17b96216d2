-- The first output is an integer; the second is the first boolean one.
node intfirst(i: int; a, b: bool) returns (n: int; o: bool);
let
  n = i;
  o = a or b;
tel
