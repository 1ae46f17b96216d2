node n(x: int) returns (y: real; int2real: int);
let
  int2real = x;
  y = real x;
tel
