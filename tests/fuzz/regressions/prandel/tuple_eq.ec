function divmod(a: int; b: int) returns (q: int; r: int);
node split(x, y: int) returns (q: int; r: int; t: int);
var l: int; m: int;
let
  (q, r) = divmod(x, y);
  (l, m) = divmod(y, x);
  t = l + m;
tel
