function f(x: int) returns (y: int);
node n(x: int) returns (y: int);
let
  y = f();
tel
