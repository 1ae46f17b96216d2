node choose(a, b: bool; i, j, k: int) returns (o: int);
let
  o = if a then if b then i else j else k;
tel
