# Stands in for a user who presses Step while a dialog is open, then
# answers "continue step".
proc tk_dialog {w title text bitmap default args} {
  puts "dialog {$text}: Step pressed"
  TreatStep
  puts "dialog: nested step code [catch guard_step], ctr=$::Global(step_ctr)"
  return 1
}
