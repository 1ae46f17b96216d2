node alias_cycle(i: int) returns (o: int);
var x: int; y: int;
let
  o = x + i;
  x = y;
  y = x;
tel
