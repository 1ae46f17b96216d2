# Loads an ec file, dumps it, loads the dump and dumps it again.
load [lindex $argv 0]
ecprg m
m load [lindex $argv 1]
m dump first.ec
m load first.ec
m dump second.ec
exit
