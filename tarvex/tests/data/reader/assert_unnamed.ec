node n(x: int; a, b: bool) returns (y: int);
let
  assert (a when (a or b));
  y = x;
tel
