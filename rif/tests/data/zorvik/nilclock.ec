node nilclock(c: bool; x: int) returns ((s: int) when k);
var k: bool;
let
  k = pre c;
  s = x when k;
tel
