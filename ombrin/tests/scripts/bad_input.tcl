# An int input that holds no integer ends the process at the next step.
source [file join [file dirname [info script]] load.tcl]
run_quennic
# The scale would refuse the text: take it away first.
destroy $InputPaths(a).is
set InputVars(a) abc
TreatStep
puts "not reached"
