function pair(a: int; b: bool) returns (c: int);
node tup(i: int; b: bool) returns (o, p: int);
let
  o = pair((i, b));
  p = pair(i + 1, not b);
tel
