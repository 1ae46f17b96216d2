-- Boolean signals become pure with -pure; the integer input stays valued.
node pure(b: bool; n: int)
returns (s: bool; m: int);
let
  s = b and n > 0;
  m = n;
tel
