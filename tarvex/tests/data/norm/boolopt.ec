node boolopt(x: bool; b: bool; c: bool) returns (o1: bool; o2: bool; o3: bool; o4: bool);
var (k: bool) when c;
let
  o1 = x and true;
  o2 = if c then true else b;
  k = x when c;
  o3 = current k;
  o4 = (x = false) or (b xor true);
tel
