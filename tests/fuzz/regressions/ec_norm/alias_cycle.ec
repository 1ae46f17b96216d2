node n(a: bool) returns (y: bool);
var x: bool;
let x = y; y = x; tel
