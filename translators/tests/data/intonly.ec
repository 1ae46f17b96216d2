node intonly(i: int) returns (n: int);
let
  n = i + 1;
tel
