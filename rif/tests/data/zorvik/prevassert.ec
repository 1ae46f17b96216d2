node prevassert(a: int) returns (y: int);
let
  assert pre a >= 0;
  y = a;
tel
