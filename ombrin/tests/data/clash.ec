node clash(a: bool) returns (top: bool);
let
  top = a;
tel
