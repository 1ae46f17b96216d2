# Deleting add_timer, whatever the interpreter, cancels the library's
# pending timers in every interpreter.
set lib [lindex $argv 0]
load $lib
proc bgerror {message} { puts "bgerror: $message" }
set log {}
set t1 [add_timer 20 {lappend log t1}]
interp create child
load $lib Abrith child
child eval {set t [add_timer 20 {puts child-fired}]}
interp delete child
set t2 [add_timer 20 {lappend log t2}]
after 60 {set done 1}
vwait done
puts "after child deletion: $log"
puts "abort t1: [catch {abort_timer $t1} m] $m"

set log {}
add_timer 10 {lappend log x}
add_timer 15 {lappend log y}
rename add_timer {}
after 40 {set done 1}
vwait done
puts "after rename: <$log>"
exit
