node aliased(a, b: bool) returns (o: bool);
var l: bool;
let
  l = a and b;
  o = l;
tel
