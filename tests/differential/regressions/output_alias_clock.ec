node alias(c1: bool; x: int) returns ((o1: int) when c1; (o2: int) when c1);
let
  o1 = x when c1;
  o2 = o1;
tel
