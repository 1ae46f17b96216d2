node empty_body(i: int) returns (o: int);
let
  o = i;
tel
