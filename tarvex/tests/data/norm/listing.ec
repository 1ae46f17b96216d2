node listing(c: bool; x: int) returns (y: int; z: int; u: int);
var l: int; (k: int) when c; (m: int) when c;
let
  y = pre l;
  z = 0 -> l;
  l = x;
  k = x when c;
  m = current k;
  u = current m;
  assert c or (x > 0);
tel
