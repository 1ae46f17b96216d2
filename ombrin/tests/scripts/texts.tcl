# Starts a simulation and prints every text the window shows: labels, button
# texts, window titles. Arguments: the extension, the simulator's command line.
source [file join [file dirname [info script]] load.tcl]
run_quennic
proc walk {w} {
  if {[winfo class $w] eq "Toplevel" && $w ne "."} { puts "title $w: [list [wm title $w]]" }
  foreach option {-text -label} {
    if {![catch {$w cget $option} text] && $text ne ""} { puts "$option $w: [list $text]" }
  }
  foreach c [winfo children $w] { walk $c }
}
walk .panel
foreach n [concat $Global(input_names) $Global(output_names)] { puts "VarLabel($n): [list $VarLabel($n)]" }
puts "MARK: [file exists MARK]"
exit
