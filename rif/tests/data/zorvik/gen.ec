node gen(x: int) returns (d: int; pos: bool);
let
  d = x -> pre d + x;
  pos = x > 0;
tel
