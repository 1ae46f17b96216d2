node partial(x: int) returns (y: int; z: int);
let
  z = x;
tel
