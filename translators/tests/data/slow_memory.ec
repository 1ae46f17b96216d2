-- Memories on a slower clock: its first instant, a past value and a toggle.
node slow_memory(c, x: bool) returns (first, held, flip: bool);
var (s: bool) when c; (f: bool) when c; (t: bool) when c;
let
  s = x when c;
  f = (true when c) -> (false when c);
  t = (false when c) -> not pre(t);
  first = current(f);
  held = current((false when c) -> pre(s));
  flip = current(t);
tel
