# Starts a simulation and prints a few settings of the generated program.
# Arguments: the extension, then the simulator's command line.
source [file join [file dirname [info script]] load.tcl]
run_quennic
puts "auto_step=$Global(auto_step) verbose=$Global(verbose)"
foreach n $Global(input_names) {
  puts "input $n: path=$InputPaths($n) label={$VarLabel($n)}"
}
foreach n $Global(output_names) { puts "output $n: path=$OutputPaths($n) label={$VarLabel($n)}" }
foreach v {MinInt MaxInt MinReal MaxReal StepReal} {
  foreach n [lsort [array names $v]] { puts "$v\($n) = [set ${v}($n)]" }
}
set m $Global(module_name)
${m}_save_iop
set f [open $m.iop]
puts -nonewline [read $f]
close $f
exit
