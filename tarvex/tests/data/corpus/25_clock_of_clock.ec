node slower(c: bool; (d: bool) when c; (x, y : int) when d) returns ((o: int) when d);
let
  o = x + y;
tel
