-- Two elements whose current and past dependencies are one and the same
-- set: the output waits for the local it reads on both counts.
node gen37(c1: bool; c2: bool; i1: bool) returns (o1: int);
var (k1: bool) when c2; k2: bool; (l1: real) when k2; l2: int; l3: bool;
let
  k2 = true -> (#(i1, ((not c2) and (not i1)), #((i1 => c2), i1, (pre(c1) -> pre(c1)), c1)));
  k1 = (true when c2) -> ((((-16) when c2) = (((16 when c2) -> (14 when c2)) mod (5 when c2))));
  l3 = c2;
  l1 = (((-3.0) * (if c2 then (-8.75) else 4.0)) when k2);
  l2 = ((((current ((((20 when c2) div (1 when c2)) mod (5 when c2)))) -> ((2 -> (pre(o1) + pre(o1))) * (current ((((-18) when c1) * ((-11) when c1))))))) mod 997);
  o1 = (((- (- ((l2 - l2) - l2)))) mod 997);
tel
