-- The past value of a constant: an intermediate value on the base clock.
node pre_const(a: int)
returns (y: int);
let
  y = a -> pre 5;
tel
