function f(a: int) returns (b: int; c: bool);
node n(c: bool; (x: int) when c; r: real) returns (y: int; z: bool; w: int);
var (l: int) when c; m: bool;
let
  y = current (x + 1);
  z = (x > 0) when c;
  w = if c then 1 else 2.0;
  (l, m) = f(x);
tel
