unsafe function rand(seed: int) returns (v: int);
node noisy(s: int) returns (o: int);
let
  o = rand(s) + rand(s);
tel
