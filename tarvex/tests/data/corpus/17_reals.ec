node reals(x: real) returns (a, b, c, d: real);
let
  a = x + 3.14;
  b = x * 3.;
  c = 2e10;
  d = 1.5E-3 - 0.0;
tel
