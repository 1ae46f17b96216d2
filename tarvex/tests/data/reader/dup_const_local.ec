const k : int;
node n(x: int) returns (y: int); var k : int; let y = x; k = x; tel
