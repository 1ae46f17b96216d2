a (*) b
(* a (* b *) c *)
d--e
f <> g < -h
(* runs to the end of the file
