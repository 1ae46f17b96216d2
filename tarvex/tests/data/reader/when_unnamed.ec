node n(x: int; a, b: bool) returns (y: int);
let
  y = current (x when (a and b));
tel
