-- Every local is a law of boolean algebra, so o is always true.
node laws(a, b, c: bool) returns (o: bool);
var amo, impl, cond, eqv, nor3: bool;
let
  amo = #(a, b, c) = (nor(a, b) or nor(a, c) or nor(b, c));
  impl = (a => b) = (not a or b);
  cond = (if c then a else b) = ((c and a) or (not c and b));
  eqv = (a = b) = not (a xor b);
  nor3 = nor(a, b, c) = not (a or b or c);
  o = amo and impl and cond and eqv and nor3;
tel
