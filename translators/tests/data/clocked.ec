-- A boolean output on a slower clock: its normal form holds bottom.
node clocked(c, x: bool) returns ((o: bool) when c);
let
  o = x when c;
tel
