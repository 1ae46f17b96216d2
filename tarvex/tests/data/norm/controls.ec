node controls(c1: bool; x: int; b1: bool; b2: bool) returns (o: bool; e: bool; n: bool);
var l: bool;
let
  o = c1 and (x >= 3);
  e = b1 = b2;
  n = x = 2;
  l = o;
tel
