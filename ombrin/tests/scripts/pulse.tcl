# Steps a compiled program. Arguments: the extension, the command line.
source [file join [file dirname [info script]] load.tcl]
run_quennic
puts "inputs: $Global(input_names) / $Global(input_types)"
puts "outputs: $Global(output_names) / $Global(output_types)"
proc try {n on ratio} {
  global InputVars OutputVars Global
  array set InputVars [list n $n on $on ratio $ratio]
  TreatStep
  puts "n=$n: out=$OutputVars(out) alive=$OutputVars(alive) total=$OutputVars(total) half=$OutputVars(half) ctr=$Global(step_ctr)"
}
try 3 1 0.1
try 4 0 12.5
try -1 1 0
TreatReset
try 5 true 0.5
exit
