
function f (_i1 : int)
returns (_o1 : int);

function g (_i1 : int; _i2 : bool)
returns (_o1 : bool);

function h (_i1 : int; _i2 : int)
returns (_o1 : int);

function k (_i1 : bool)
returns (_o1 : int);

node built( 
   a : int;
   c : bool;
   _i1 : int
) returns (
   o : int;
   _o1 : bool
);
var
   l : int;
   
let
   o = (0)->( if (c) then (h(l, pre(o))) else (k(c)));
   _o1 = (g(l, c))and(c);
   l = (f(a))+(_i1);
tel