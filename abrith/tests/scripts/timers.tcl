# add_timer and abort_timer: usage errors, tokens, firing order, aborts.
load [lindex $argv 0]
proc bgerror {message} { puts "bgerror: $message" }
proc show {script} {
    set code [catch {uplevel #0 $script} result]
    puts "$code <$result>"
}
puts "package [package present Abrith]"

show {add_timer 0 {lappend fired never}}
show {add_timer -5 {lappend fired never}}
show {add_timer abc {lappend fired never}}
show {add_timer 10}
show {add_timer 10 {lappend fired never} extra}
show {abort_timer}
show {abort_timer zz}
show {abort_timer 1 2}

set fired {}
set a [add_timer 30 {lappend fired a}]
set b [add_timer 30 {lappend fired a}]
puts "tokens differ [expr {$a ne $b}], hexadecimal [regexp {^[0-9a-f]+$} $a$b]"
show [list abort_timer $a]
show [list abort_timer $a]
# 25 followed by letters is 25 ms and 1.9 is 1 ms: they fire in that order
# among the others.
set c [add_timer 25abc {lappend fired c}]
set d [add_timer 1.9 {lappend fired d}]
set e [add_timer 5 {lappend fired e; error boom}]
set f [add_timer 28 {lappend fired f}]
show [list abort_timer "  0x$f"]
set g [add_timer 27 {lappend fired g}]
show [list abort_timer "${g}trailing"]
after 100 {set done 1}
vwait done
puts "fired $fired"
show [list abort_timer $b]
show [list abort_timer $e]
exit
