-- A past value on a slower clock, and an initialisation.
node sampled(c, x: bool) returns (o: bool; p: bool);
var (s: bool) when c;
let
  s = x when c;
  o = current(pre(s));
  p = true -> x;
tel
