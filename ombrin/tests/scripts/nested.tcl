# A step whose dialog starts other steps. Arguments: the extension, the
# simulator's command line.
source [file join [file dirname [info script]] load.tcl]
run_quennic
array set InputVars {a 2 b 0 r 1}
TreatStep
puts "after: q=$OutputVars(q) sum=$OutputVars(sum) ctr=$Global(step_ctr)"
array set InputVars {a 1 b 1 r 1}
TreatStep
puts "after: q=$OutputVars(q) sum=$OutputVars(sum) ctr=$Global(step_ctr)"
exit
