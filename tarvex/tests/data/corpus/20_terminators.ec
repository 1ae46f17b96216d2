type t.
const k : int;
function f(x: int;) returns (y: int),
unsafe function g(x: int) returns (y: int);
node term(x: int;) returns (y: int; z: int;);
var l: int;
let
  l = f(x);
  y = g(l);
  z = k;
tel.
