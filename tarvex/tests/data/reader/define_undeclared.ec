node n(x: int) returns (y: int);
let
  y = x;
  w = x;
tel
