node basic(c: bool; x: int; (z: int) when c) returns (y: int; w: int; o: bool);
var l: int; (k: int) when c;
let
  y = pre l;
  w = 0 -> l;
  l = x + 1;
  k = x when c;
  o = current k > 3;
tel
