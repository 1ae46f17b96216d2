-- A boolean local defined as a comparison is a condition with a name.
node named_cmp(i: int; a: bool) returns (o: bool);
var big: bool;
let
  big = i > 3;
  o = a and big;
tel
