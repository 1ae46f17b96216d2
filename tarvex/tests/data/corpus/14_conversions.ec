node conv(i: int; x: real) returns (a: real; b: int; c: real);
let
  a = real i + real(i);
  b = int x;
  c = real int x;
tel
