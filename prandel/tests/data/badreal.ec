node n(a : real) returns (o : real);
let
  o = a + 1e;
tel
