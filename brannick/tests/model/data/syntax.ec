node broken(a: int)
returns (s: int);
let
  s = a +;
tel
