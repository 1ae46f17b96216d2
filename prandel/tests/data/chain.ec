node n(a : int) returns (o : bool);
let
  o = a = a = a;
tel
