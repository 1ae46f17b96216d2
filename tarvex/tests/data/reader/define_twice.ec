node n(x: int) returns (y: int);
let
  y = 1;
  y = x;
tel
