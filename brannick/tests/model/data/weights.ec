-- The lighter operand of an and is visited first: c3 becomes condition 1.
node weights(c1: bool; c2: bool; c3: bool)
returns (o: bool);
let
  o = (c1 or c2) and c3;
tel
