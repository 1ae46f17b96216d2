node inst_cycle(c: bool) returns (o: bool);
var x: bool;
let
  x = x and c;
  o = x or c;
tel
