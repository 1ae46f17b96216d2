# Arguments: a directory for auto_path, a package, the commands it must bring.
lappend auto_path [lindex $argv 0]
set package [lindex $argv 1]
puts "$package [package require $package]:[lmap c [lrange $argv 2 end] { expr {[info commands $c] eq $c ? $c : "no $c"} }]"
exit
