node diese(a, b, c: bool) returns (o, p: bool);
var s: bool;
let
  s = a and b;
  o = #(a, b, c) or s;
  p = s xor c;
tel
