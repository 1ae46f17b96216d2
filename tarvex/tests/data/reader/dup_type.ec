type t, t;
node n(x: int) returns (y: int); let y = x; tel
