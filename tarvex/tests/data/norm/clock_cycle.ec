node clock_cycle((a: bool) when b; (b: bool) when a) returns (o: bool);
let
  o = current a;
tel
