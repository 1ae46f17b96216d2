node prev(a: int) returns (p: int);
let
  p = pre a;
tel
