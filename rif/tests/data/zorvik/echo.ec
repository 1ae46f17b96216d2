node echo(x: int) returns (y: int);
let
  y = x;
tel
