node sampler(c: bool; (x: int) when c; y: int) returns (o: int; (s: int) when c);
var (l : int) when c;
let
  l = y when c;
  s = l + x;
  o = current s;
tel
