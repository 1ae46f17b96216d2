node n(x: int) returns (y: int); let y = x; tel
const k: int;
