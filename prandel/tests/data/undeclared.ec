node n(a : int) returns (o : int);
let
  o = zz;
tel
