type handle, colour = (red, green, blue);
const h0 : handle;
node paint(c: colour; h: handle) returns (o: colour; isred: bool; same: bool; k: handle);
let
  o = if c = red then green else blue;
  isred = c = red;
  same = h = h0;
  k = h;
tel
