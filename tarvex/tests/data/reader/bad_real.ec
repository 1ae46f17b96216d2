node n(x: int) returns (y: real);
let
  y = 1e+;
tel
