node n(x: int) returns (y: int); let y = x; tel
node m(x: int) returns (y: int); let y = x; tel
