# Saves the panel it was started with, then starts a second simulation on
# the saved file and saves again: both files must be the same.
source [file join [file dirname [info script]] load.tcl]
run_quennic
set m $Global(module_name)
${m}_save_iop
file rename $m.iop first.iop
set argv [list [lindex $words 0] -p first.iop]
set argc 3
# The generated program builds the main window from scratch.
foreach w [winfo children .] { destroy $w }
unset Global
run_quennic
${m}_save_iop
set a [open first.iop]
set b [open $m.iop]
puts "same: [string equal [read $a] [read $b]]"
exit
