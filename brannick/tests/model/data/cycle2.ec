node cycle2(a: int)
returns (x: int);
var l: int; m: int;
let
  x = l + 0;
  l = m + a;
  m = l + 1;
tel
