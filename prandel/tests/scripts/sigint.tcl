# An interrupt runs the ctrl-c script at the next safe point; then the
# initial script prints its line and exits.
load [lindex $argv 0]
proc onint {} { puts "handler ran"; return -code error ignored }
puts "sigint: [sigint onint]"
exec kill -INT [pid]
set i 0
while {$i < 100000} { incr i }
puts "went on: [expr {$i == 100000}]"
sigint {puts "prw: ctrl-c exit..."; exit}
exec kill -INT [pid]
while {1} { incr i }
