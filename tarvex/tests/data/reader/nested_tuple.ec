function f(a: int) returns (b: int; c: int);
function g(a: int; b: int; c: int) returns (d: int);
node n(x: int) returns (y: int);
let
  y = g(f(x), x);
tel
