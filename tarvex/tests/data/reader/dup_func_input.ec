function x(a: int) returns (b: int);
node n(x: int) returns (y: int); let y = 1; tel
