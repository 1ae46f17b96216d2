# Timer scripts that abort themselves or delete add_timer; deleting the
# command cancels every pending timer of the library.
load [lindex $argv 0]
proc bgerror {message} { puts "bgerror: $message" }
set log {}

set self [add_timer 5 {lappend log self [catch {abort_timer $self} m] $m}]
after 30 {set done 1}
vwait done
puts "self: $log"

set log {}
add_timer 5 {lappend log deleter; rename add_timer {}}
set late [add_timer 20 {lappend log late}]
after 50 {set done 1}
vwait done
puts "deleted from a timer: $log, add_timer [llength [info commands add_timer]]"
puts "abort late: [catch {abort_timer $late} m] $m"
exit
