# Loading another extension that registers add_timer cancels the pending
# timers of the first one.
load [lindex $argv 0]
proc bgerror {message} { puts "bgerror: $message" }
set log {}
set t [add_timer 20 {lappend log first}]
load [lindex $argv 1] Ormelprobe
puts "Abrith [package present Abrith]"
puts "abort: [catch {abort_timer $t} m] $m"
set u [add_timer 10 {lappend log second}]
after 60 {set done 1}
vwait done
puts "log: $log"
exit
