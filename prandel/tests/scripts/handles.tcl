# Handles of a replaced program, and of another manager, name no expression:
# new expressions may sit where the old ones were.
load [lindex $argv 0]
ecprg m
m add-in int i
set old {}
for {set k 0} {$k < 200} {incr k} { lappend old [m exp "i + $k"] }
foreach op {init load} {
  if {$op eq "init"} { m init } else { m load [lindex $argv 1] }
  m add-in int i
  set new {}
  for {set k 0} {$k < 200} {incr k} { lappend new [m exp "i * $k"] }
  set named 0
  foreach h $old { if {![catch {m exp-type $h}]} { incr named } }
  puts "after $op: old handles that still name an expression: $named"
  catch {m exp-type [lindex $old 0]} msg
  puts [regsub {_exp[0-9A-F]+} $msg HANDLE]
  set old $new
}
ecprg other
other add-in int i
other add-out int o
catch {other eq o [lindex $old 0]} msg
puts [regsub {_exp[0-9A-F]+} $msg HANDLE]
m add-out int o
puts "own handle: [m exp-type [lindex $old 0]] [string equal [m eq o [lindex $old 0]] [lindex $old 0]]"
exit
