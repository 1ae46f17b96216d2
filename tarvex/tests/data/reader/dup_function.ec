function f(a: int) returns (b: int);
function f(a: real) returns (b: real);
node n(x: int) returns (y: int); let y = x; tel
