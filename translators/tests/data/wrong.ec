-- Not a law: at most one of three is not the same as none.
node wrong(a, b, c: bool) returns (o: bool);
let
  o = #(a, b, c) = nor(a, b, c);
tel
