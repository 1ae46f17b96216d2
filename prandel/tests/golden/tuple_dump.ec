
function divmod (a : int; b : int)
returns (q : int; r : int);

node split( 
   x : int;
   y : int
) returns (
   q : int;
   r : int;
   t : int
);
var
   l : int;
   m : int;
   
let
   (q, r) = divmod(x, y);
   t = (l)+(m);
   (l, m) = divmod(y, x);
tel