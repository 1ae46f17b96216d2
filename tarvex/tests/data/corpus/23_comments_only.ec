(* nothing here *)
-- but comments
