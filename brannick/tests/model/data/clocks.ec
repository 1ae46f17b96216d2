-- A flow on a slower clock, for the clock mode.
node clocks(c: bool; a: int)
returns (y: int);
var (x: int) when c;
let
  x = a when c;
  y = current x;
tel
