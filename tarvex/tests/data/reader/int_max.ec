node n(x: int) returns (y: int);
let
  y = 2147483647;
tel
