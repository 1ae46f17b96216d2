node guard(a: int) returns (y: int);
let
  assert a >= 0;
  y = a -> pre y + a;
tel
