node memory(x, y: bool; i: int) returns (o: bool; n: int);
var l, m: bool;
let
  l = pre y;
  m = x or l;
  o = m and (i > 0);
  n = i;
tel
