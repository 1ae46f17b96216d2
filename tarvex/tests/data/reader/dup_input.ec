node n(x: int; x: bool) returns (y: int); let y = 1; tel
