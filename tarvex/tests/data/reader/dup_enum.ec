type c1 = (red, green), c2 = (green, blue);
node n(x: int) returns (y: int); let y = x; tel
