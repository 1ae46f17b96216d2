node acc(x: int; r: real; b: bool) returns (sum: int; half: real; nb: bool);
let
  sum = x -> pre sum + x;
  half = r / 2.0;
  nb = not b;
tel
