node n(x: int) returns (x: int); let x = 1; tel
