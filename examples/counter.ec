-- A resettable modulo-4 counter with an overflow flag.
node counter(tick: bool; reset: bool)
returns (count: int; wrap: bool);
var n: int;
let
  n = 0 -> if reset then 0 else if tick then (pre n + 1) mod 4 else pre n;
  count = n;
  wrap = false -> (tick and not reset and pre n = 3);
tel
