node n(a : int) returns (o : int);
let
  zz = a;
tel
