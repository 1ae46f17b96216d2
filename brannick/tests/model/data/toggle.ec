node toggle(b: bool)
returns (s: bool);
let
  s = b -> if b then not pre s else pre s;
tel
