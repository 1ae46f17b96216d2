node current_undeclared((i: int) when c) returns (o: int);
let
  o = current i;
tel
