node n(x: int) returns (y: int);
let
  y = g(x);
tel
