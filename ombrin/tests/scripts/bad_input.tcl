# An int input that holds no integer ends the process at the next step.
set extension [lindex $argv 0]
set words [lrange $argv 1 end]
set argv {}
load $extension
set argv $words
set argc [llength $argv]
run_quennic
# The scale would refuse the text: take it away first.
destroy $InputPaths(a).is
set InputVars(a) abc
TreatStep
puts "not reached"
