node clock_of_clock(c: bool; (d: bool) when c; (x: int) when d) returns ((y: int) when d);
let
  y = 1 -> pre x;
tel
