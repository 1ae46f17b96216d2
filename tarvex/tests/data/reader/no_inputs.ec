node n() returns (y: int); let y = 1; tel
