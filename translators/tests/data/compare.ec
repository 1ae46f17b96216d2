node compare(i: int; a: bool) returns (o: bool);
let
  o = a and (i > 2);
tel
