node share(i: int; c: bool) returns (o: int; s: bool);
var l: int; k: int; (w: int) when c; (v: int) when c;
let
  o = l;
  l = i + 1;
  k = i;
  w = i when c;
  v = (i + 2) when c;
  s = pre (c and (i > 0));
tel
