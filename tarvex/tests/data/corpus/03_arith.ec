node arith(i, j: int; x, y: real) returns (s, d, m, p: int; q, w: real);
let
  s = i + j - 3;
  d = i div j;
  m = (i mod j) + (i % 2);
  p = -i * -j;
  q = x / y;
  w = x ** 2.0;
tel
