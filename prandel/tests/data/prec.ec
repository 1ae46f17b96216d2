(*) (* a longer comment *)
-- a line comment
type t = (red, green, blue), h.
const k : int; (kc : bool) when true;
function f(x : int; y : int) returns (z : int);
node prec(a, b, d : int; p, q, c : bool; r : real) returns (o1, o2, o3, o4, o5 : int; (o6 : int) when c);
var (l1 : bool) when c; l2, l3 : bool; l4, l5 : int; l6 : t;
let
  assert p or q => q;
  o1 = a - - b;
  o2 = 2 ** 3 ** 2 + a * b div d mod 2 % 3 / 1;
  l2 = not p and q;
  l3 = not a + b = d;
  o3 = if p then a else b -> d;
  o4 = int (real a * 1e5 + 1. + 2.5E-3);
  l1 = pre p when c;
  o6 = a ** b when c;
  (l4, l5) = f((a, b));
  o5 = f(a, pre b) + k;
  assert #(p, q, c) xor nor(p) and nor(p, q, kc) or (a <> b) or (a <= b) or (a >= b) or (a < b) or (a > b);
  l6 = if l2 then red else current (green when c);
tel.
