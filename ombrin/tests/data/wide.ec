node wide(i1, i2, i3, i4, i5, i6, i7, i8, i9, i10, i11, i12: bool) returns (o: bool);
let
  o = i1 or i12;
tel
