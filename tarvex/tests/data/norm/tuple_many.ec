function f(x: int) returns (a: int; b: int);
node tuple_many(i: int) returns (o: int);
var p: int; q: int; r: int;
let
  (p, q, r) = f(i);
  o = p + r;
tel
