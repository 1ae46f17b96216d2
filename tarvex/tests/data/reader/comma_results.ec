function f(a: int; b: int) returns (c: int, d: int);
node n(x: int) returns (y: int); let y = x; tel
