-- Two outputs of one expression, and an output that is an input.
node copies(a: int; b: int)
returns (s: int; t: int; u: int);
let
  s = a + b;
  t = a + b;
  u = a;
tel
