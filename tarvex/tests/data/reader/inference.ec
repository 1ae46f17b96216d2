function f(a: int) returns (b: int; c: bool);
node n(c: bool; (x: int) when c; r: real) returns (y: int; z: bool; w: real);
var (l: int) when c; (m: bool) when c;
let
  y = current (x + 1);
  z = current ((r > 0.0) when c);
  w = if c then r else 2.0;
  (l, m) = f(x);
tel
