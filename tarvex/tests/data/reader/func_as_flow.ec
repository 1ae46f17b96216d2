function f(a: int) returns (b: int);
node n(x: int) returns (y: int);
let
  y = f + x;
tel
