function sqr(x: real) returns (y: real);
function add3(a: int; b: int; c: int;) returns (s: int).
node calls(x: real; i: int) returns (y: real; s: int);
let
  y = sqr(sqr(x));
  s = add3(i, i, 1);
tel
