node sampler(c: bool; x: int) returns (o: int; (s: int) when c);
let
  s = x when c;
  o = x;
tel
