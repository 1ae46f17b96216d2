node guarded(a, b: bool; i: int) returns (o: bool);
let
  assert a or b;
  assert not (a and b);
  assert i >= 0;
  o = a;
tel
