# Stands in for the user: answers every dialog with the button $answer.
set answer 1
proc tk_dialog {w title text bitmap default args} {
  puts "dialog $w \"$title\" {$text} $args -> [lindex $args $::answer]"
  return $::answer
}
