node power(a: int)
returns (s: int);
let
  s = a ** 2;
tel
