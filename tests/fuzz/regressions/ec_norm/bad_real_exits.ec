node n(x: int) returns (y: int);
let y = 1e+; tel
