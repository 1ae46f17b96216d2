node n(nil: int) returns (y: int); let y = 1; tel
