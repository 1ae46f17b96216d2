node assert_clock(c, b: bool; (x: int) when __assert_0) returns ((y: int) when __assert_0; z: bool);
let
  y = x;
  z = c or b;
  assert c or b;
tel
