# Runs the counter through the module commands and prints what they leave.
# Arguments: the extension, then the simulator's command line.
source [file join [file dirname [info script]] load.tcl]
run_quennic
proc show {what} {
  global OutputVars Global
  puts "$what: count=$OutputVars(count) wrap=$OutputVars(wrap) ctr=$Global(step_ctr)"
}
show start
puts "inputs: $Global(input_names) / $Global(input_types)"
puts "outputs: $Global(output_names) / $Global(output_types)"
puts "paths: $InputPaths(tick) $InputPaths(reset) $OutputPaths(count) $OutputPaths(wrap)"
set InputVars(tick) 1
set InputVars(reset) 0
foreach i {1 2 3 4} { TreatStep; show "tick $i" }
set InputVars(tick) 0
counter_step
show "no tick"
set InputVars(reset) 1
TreatStep
show reset-input
set InputVars(reset) 0
TreatBI tick
show "button tick"
TreatBI tick
TreatReset
show TreatReset
set InputVars(tick) 1
TreatStep
show "after reset"
counter_save_iop
set f [open counter.iop]
puts -nonewline [read $f]
close $f
puts "tcl files left: [glob -nocomplain counter_*.tcl]"
exit
