-- Forms the check accepts: constants on any clock, as any operand
-- and as a whole definition; current of a base flow; when true; an output
-- on a slower clock than its equation; enumerations compared and chosen.
type t = (red, green);
node legal(c: bool; a: int; r: real) returns (o1: int; o2: bool; o3: real; (o4: int) when c; o5: int);
var (l: int) when c; (m: bool) when c; e: t;
let
  l = (a when c) + 1;
  m = (false when c) -> (pre l > 2 or false);
  o4 = current l * 2;
  o1 = ((0 -> pre o1 + 1) div 2) + a / 2;
  e = if a > 0 then red else green;
  o2 = (e = red) and (e <> green) and current (true when c) or #(c, a > 1, false) and nor(c, false);
  o3 = real (int r) * r - 1.5 + real a;
  o5 = current (a when true) + current (current l);
  assert true -> not (current m and false);
tel
