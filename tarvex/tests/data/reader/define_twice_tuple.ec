node n(x: int) returns (y: int; z: int);
let
  (y, y) = (x, x);
  z = x;
tel
