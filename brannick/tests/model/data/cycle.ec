node cycle(a: int)
returns (x: int; y: int);
let
  x = y + a;
  y = x + 1;
tel
