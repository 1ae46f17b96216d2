node n(x: int) returns (y: int);
let
  x = 1;
  y = x;
tel
