# Plants a symbolic link at the name of the generated program (module name,
# process id, .tcl) before the simulation starts, then reports what became
# of it. Arguments: the extension, the simulator's command line.
source [file join [file dirname [info script]] load.tcl]
set f [open victim w]
puts $f "precious"
close $f
file link -symbolic counter_[pid].tcl victim
run_quennic
set f [open victim]
puts "victim: [read -nonewline $f]"
close $f
puts "link: [file type counter_[pid].tcl]"
exit
