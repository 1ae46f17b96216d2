# Failed assertions and outputs: the dialog's answer decides whether the
# step is committed. Arguments: the extension, the simulator's command line.
source [file join [file dirname [info script]] load.tcl]
run_quennic
proc try {what a b r} {
  global InputVars OutputVars Global
  array set InputVars [list a $a b $b r $r]
  TreatStep
  puts "$what: q=$OutputVars(q) sum=$OutputVars(sum) half=$OutputVars(half) ctr=$Global(step_ctr)"
}
try fine 1 1 3
set answer 1
try "div continue" 2 0 1.5
set answer 0
try "assert abort" 20 1 0
try "div abort" 3 0 0
set answer 1
try "assert continue" 12 1 -1
try "fine again" 1 1 0.25
puts "step code: [catch guard_step]"
exit
