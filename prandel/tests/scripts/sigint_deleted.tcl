# Once the only interpreter that loaded prandel is deleted, an interrupt
# ends the process again, even in the middle of a vwait.
interp create child
load [lindex $argv 0] Prandel child
interp delete child
puts "child deleted"
flush stdout
after 100 [list exec kill -INT [pid]]
after 5000 {puts "interrupt swallowed"; exit 3}
vwait forever
