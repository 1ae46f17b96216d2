unsafe function rnd(x: int) returns (y: int);
function f(x: int) returns (y: int);
node merge(a: bool; b: bool; i: int; j: int; c: bool) returns (x: bool; y: bool; g1: bool; g2: bool;
  u1: int; u2: int; s1: int; s2: int; p: bool; q: bool);
var (h: bool) when c; x1: bool; y1: bool;
let
  x = a and b;
  y = b and a;
  g1 = i >= j;
  g2 = j >= i;
  u1 = rnd(i);
  u2 = rnd(i);
  s1 = f(i);
  s2 = f(i);
  h = (a and b) when c;
  p = pre x1;
  q = pre y1;
  x1 = a or p;
  y1 = a or q;
tel
