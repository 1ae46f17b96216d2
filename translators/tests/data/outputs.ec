-- Outputs that share a normal form, equal a constant or equal an input.
node outputs(a, b: bool) returns (o1, o2: bool; n: int; t, f, s1, s2, p: bool);
let
  o1 = a and b;
  o2 = a and b;
  n = 3;
  t = true;
  f = false;
  s1 = a;
  s2 = a;
  p = false -> pre b;
tel
