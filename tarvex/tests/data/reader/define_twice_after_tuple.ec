node n(x: int) returns (y: int; z: int);
let
  (y, z) = (x, x);
  z = 1;
tel
