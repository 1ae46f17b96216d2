node n(x: int) returns (y: int);
let
  y = x + zz;
tel
