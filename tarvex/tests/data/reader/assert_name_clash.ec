node n(a: bool; x: int) returns (y: int);
var __assert_0 : int; __assert_1 : bool;
let
  assert a;
  __assert_0 = x + 1;
  __assert_1 = not a;
  y = if __assert_1 then __assert_0 else x;
  assert a or __assert_1;
tel
