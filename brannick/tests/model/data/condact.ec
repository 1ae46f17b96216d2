-- A test on a slower clock: its definition is guarded by its clock, and a
-- memory of it keeps its value while the clock is off.
node condact(c: bool; a: int)
returns (y: bool);
var (l: bool) when c;
let
  l = (a when c) > 0;
  y = current l;
tel
