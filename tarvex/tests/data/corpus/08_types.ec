type handle, colour = (red, green, blue);
node paint(h: handle; c: colour) returns (o: colour; same: bool);
let
  o = if c = red then green else blue;
  same = h = h;
tel
