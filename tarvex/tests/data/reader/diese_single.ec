node n(a: bool) returns (y: bool);
let
  y = #(a);
tel
