-- Memories, a first-instant flag and assertions for the single-loop modes.
node single_loop(a: int; c: bool)
returns (s: int);
let
  assert c or true;
  assert not c or true;
  s = 0 -> pre s + (if c then a else 0);
tel
