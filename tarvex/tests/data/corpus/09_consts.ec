const limit : int; (slow, fast : real) when true; flag : bool.
node useconst(x: int) returns (o: bool; r: real);
let
  o = x > limit and flag;
  r = slow + fast;
tel
