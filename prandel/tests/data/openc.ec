node n(a : int) returns (o : int);
let
  o = a;
tel
(* unterminated comment