-- Comparisons of integers are conditions: x and z may differ.
node equalities(x, y, z: int) returns (o: bool);
let
  assert x <> y;
  assert y <> z;
  o = (x = z);
tel
