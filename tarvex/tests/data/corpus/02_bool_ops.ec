node bools(a, b, c: bool) returns (o1, o2, o3, o4, o5, o6, o7: bool);
let
  o1 = a and b or not c;
  o2 = a xor b;
  o3 = a => b;
  o4 = nor(a, b, c);
  o5 = #(a, b, c);
  o6 = &(a, b);
  o7 = nor(a);
tel
