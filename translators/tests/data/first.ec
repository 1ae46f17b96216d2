node first(x: bool) returns (o: bool);
let
  o = true -> x;
tel
