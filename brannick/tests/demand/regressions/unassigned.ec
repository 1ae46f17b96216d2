node unassigned(i2 : int; i1 : int; b1 : bool)
returns (v1 : real; v2 : bool; v3 : int; v4 : bool; v6 : real; v7 : int; v12 : int);
var ck : bool; seen : bool; v8 : int; (v9 : int) when ck; v10 : bool; (v13 : int) when ck;
let
  ck = false -> 10.0 <= (1.0e1 -> pre v6);
  seen = ck -> pre seen or ck;
  v1 = 2.0 -> pre v6;
  v2 = ck;
  v3 = if seen = (false -> pre v10) and #(seen, true -> pre v4, true -> pre ck -> pre ck) then int 3.0 * (i1 + i1) else if i1 <> i1 then i2 else - 7;
  v4 = v2 and v3 <> i2;
  v6 = if v1 <> 0.0 then (3.0 -> pre v6) / v1 else if false -> pre v4 -> pre v10 then 1.25 -> pre v6 else v1;
  v7 = - (5 -> pre v7);
  v8 = (if 564 <> 0 then i1 / 564 else 4) + v7 * (2147483647 -> (pre v7) -> pre v3);
  v9 = if (i2 when ck -> pre v13) - i1 when ck <> 0 then (if v3 when ck <> 0 then i2 when ck % v3 when ck else v3 when ck) % ((i2 when ck -> pre v13) - i1 when ck) else (v7 when ck -> pre v13) - v8 when ck;
  v10 = - (i2 + v8) = i2;
  v12 = if 65536 - i1 <> 0 then ((if seen then current v9 else 576) - 3) % (65536 - i1) else if (i1 <> 0) then (2147483647 -> pre v7) div i1 else v8;
  v13 = if v12 when ck <> 0 then v9 % v12 when ck else - 2;
tel
