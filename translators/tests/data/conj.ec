node conj(x, y: bool) returns (o: bool);
let
  o = x and y;
tel
