-- a comment line that gets skips
node acc(x : int) returns (s : int);
let
  s = x -> pre s + x;
tel
