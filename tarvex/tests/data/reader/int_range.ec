node n(x: int) returns (y, z: int);
let
  y = 2147483647;
  z = 2147483648;
tel
