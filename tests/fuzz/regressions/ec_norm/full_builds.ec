-- Most of the ec grammar in one program: constants, types, functions,
-- clocks, memories and assertions.
const k : int; (kc : bool) when true;
type t1, t2 = (red, green);
function sq(x: int) returns (y: int);
unsafe function pick(a: real; b: real) returns (c: real);
node full(tick: bool; (v: int) when tick; r: real; c: bool)
returns (count: int; (fast: bool) when c; avg: real);
var n: int; (s: int) when tick; e, f: bool;
let
  (* a comment (* that does not nest *)
  n = 0 -> if tick then pre n + 1 else pre n;
  s = v + (1 when tick) * 2 - (3 when tick) div (2 when tick) mod (5 when tick);
  count = n + current s;
  e = #(tick, c, not c) and nor(tick) or (n >= 3 xor n <> 4) => n <= 2;
  f = false -> pre e = (n < 1) and (n > -1);
  fast = (e when c) and (true when c);
  avg = if f then r * 2.5 / 1.0e1 + real(n) else -r - 3. ;
  assert not (tick and c);
tel.
