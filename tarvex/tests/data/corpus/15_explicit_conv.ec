function real2int(v: real) returns (w: int);
node conv(x: real) returns (b: int);
let
  b = int x;
tel
