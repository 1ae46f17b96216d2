node pre_input(x: int)
returns (y: int);
let
  y = 0 -> pre x;
tel
