node ident(x: bool) returns (o: bool);
let
  o = x;
tel
