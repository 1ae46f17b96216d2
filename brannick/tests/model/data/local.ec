node local(a: bool; b: bool)
returns (x: bool; y: bool);
var l: bool;
let
  l = a and b;
  x = l or (false -> pre x);
  y = l and (true -> pre y);
tel
