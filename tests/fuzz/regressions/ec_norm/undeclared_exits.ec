node n(x: int) returns (y: int);
let y = z + 1; tel
