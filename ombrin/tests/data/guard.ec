node guard(a, b: int; r: real) returns (q: int; sum: int; half: real);
let
  assert a < 10;
  q = a div b;
  sum = a -> pre sum + a;
  half = r / 2.0;
tel
