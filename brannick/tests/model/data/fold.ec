-- Leaves that fold: constant sums, additions of zero, constant comparisons.
node fold(a: int)
returns (s: int; t: int; b: bool);
let
  s = 2 + 3;
  t = a + 0;
  b = 3 >= 2;
tel
