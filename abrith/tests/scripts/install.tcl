# The installation check run by an extension that carries it.
set code [catch {load [lindex $argv 0] Ormelprobe} message]
puts "load $code <$message>"
puts "ormel_install [expr {[info exists ormel_install] ? "<$ormel_install>" : "unset"}]"
puts "procedure [info procs ormelSetTclLib], add_timer [llength [info commands add_timer]]"
if {$code == 0} {
    puts "package [package present Abrith]"
    add_timer 5 {set done 1}
    vwait done
    puts "timer ran"
}
