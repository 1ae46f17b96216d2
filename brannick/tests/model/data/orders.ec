-- Two state variables and three conditions, for the diagram orders.
node orders(a: bool; b: bool; c: bool)
returns (o: bool);
let
  o = false -> (pre o and a) or (pre a and b) or c;
tel
