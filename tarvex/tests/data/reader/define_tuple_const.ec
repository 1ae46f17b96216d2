const k : int;
function f(a: int) returns (b: int; c: int);
node n(x: int) returns (y: int);
let
  (y, k) = f(x);
tel
