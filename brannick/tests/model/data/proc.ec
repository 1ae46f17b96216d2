function f(x: int) returns (u: int; v: bool);
node proc(a: int)
returns (s: int; t: bool);
let
  (s, t) = f(a);
tel
