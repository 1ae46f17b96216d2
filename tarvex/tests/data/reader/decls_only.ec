const k: int;
