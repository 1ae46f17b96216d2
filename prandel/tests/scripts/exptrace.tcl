# The level-2 traces of the expression operations.
load [lindex $argv 0]
ecprg m
m init n
m add-in int i
m add-in bool c
m add-out int o
verbose 2
set h [m exp {i + 1}]
m eq o {if c then i else 0}
m exp-type $h
exit
