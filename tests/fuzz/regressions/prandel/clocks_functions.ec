function f(a : int; b : bool) returns (r : real);
node n(a : int; (c : bool) when b; b : bool) returns (o : real);
var l1, l2 : int;
let (l1, l2) = (a, a); o = f(l1, c); assert b => c; tel
