-- Memories of three types in the single-loop code with ite statements: only
-- the boolean one is tested; the real one is compared, the integer one
-- counted.
node ite_memories(x: real; r: bool)
returns (big: bool; n: int; t: bool);
var s: real;
let
  s = 0.0 -> if r then 0.0 else pre s + x;
  big = s > 4.0;
  n = 0 -> pre n + 1;
  t = false -> not pre t;
tel
