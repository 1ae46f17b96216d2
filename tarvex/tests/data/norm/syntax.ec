node bad(i: int) returns (o: int);
let
  o = i +;
tel
