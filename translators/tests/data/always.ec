node always(x: bool) returns (o: bool);
let
  o = true;
tel
