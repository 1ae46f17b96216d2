node use(d: int; pos: bool) returns (r: int; n: int);
let
  r = if pos then d else -d;
  n = 1 -> pre n + 1;
tel
