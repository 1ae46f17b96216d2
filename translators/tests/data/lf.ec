-- u feeds only the assertion.
node lf(a, b, c: bool) returns (o: bool);
var l, k, u: bool;
let
  assert u or b;
  l = a or b;
  k = l => c;
  u = a and c;
  o = not l and (k = (if c then a else b)) and (l xor c);
tel
