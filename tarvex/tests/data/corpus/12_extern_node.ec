extern node sensor(x: int) returns (y: int; ok: bool);
node reading(x: int) returns (v: int; ok: bool);
let
  (v, ok) = sensor(x);
tel
