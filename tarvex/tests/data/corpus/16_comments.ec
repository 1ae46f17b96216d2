(* a header comment *)
-- a line comment
node (*)n(x: int) -- after the input
returns (y: int); (* (* not nested *)
let
  y = x--1
  ;
tel
