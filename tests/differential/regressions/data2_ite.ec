node data2_ite(i1: int; c1: bool) returns (o1: bool; o2: bool; (o3: bool) when c1; o4: bool);
var (l1: bool) when c1; (l2: bool) when c1; l3: bool;
let
  l3 = false;
  o4 = false;
  o3 = (true when c1);
  o1 = true;
  o2 = (if #(l3, #((if o1 then c1 else o4), l3), nor((if c1 then o4 else l3), true)) then (((i1 = i1) or true) xor (if (8.25 >= 6.75) then false else (current (o3)))) else (#((3.0 < (-3.0)), false, l3) -> #(pre(c1), o1)));
  l1 = (true when c1);
  l2 = (true when c1);
tel
