-- Memories on a clock of a clock.
node nested_clocks(c, d, x: bool) returns (o, p: bool);
var (k: bool) when c; (s: bool) when k; (t: bool) when k;
let
  k = (true when c) -> (d when c);
  s = (x when c) when k;
  t = (false when k) -> pre(s);
  o = current(current(t));
  p = current((true when c) -> pre(k));
tel
