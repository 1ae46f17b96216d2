node n(x: int) returns (); let tel
