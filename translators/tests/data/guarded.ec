-- Under the assertions exactly one of a and b holds, so o is always true.
node guarded(a, b: bool) returns (o: bool);
let
  assert a or b;
  assert not (a and b);
  o = a xor b;
tel
