node n(x: int) returns (y: int);
let y = x @ 1; tel
