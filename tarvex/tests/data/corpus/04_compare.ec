node cmp(i, j: int) returns (e, n, l, le, g, ge: bool);
let
  e = i = j;
  n = i <> j;
  l = i < j;
  le = i <= j;
  g = i > j;
  ge = i >= j;
tel
