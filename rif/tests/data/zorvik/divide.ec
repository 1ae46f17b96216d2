node divide(a, b: int) returns (q: int);
let
  q = a div b;
tel
