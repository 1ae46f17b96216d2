node mutual(a: int)
returns (x: int; y: int);
let
  x = 0 -> pre y + a;
  y = 0 -> pre x;
tel
