-- Comparisons of reals and a second, integer output: o is always true
-- under the assertion.
node real_eq(r, s: real; a: bool) returns (o: bool; n: int);
let
  assert (r = 2.5) => a;
  o = (r = 2.5) => (a or (r <> s));
  n = 1;
tel
