# Without a display Tk cannot load, so neither can abrith.
set code [catch {load [lindex $argv 0]} message]
puts "load $code <$message>"
puts "add_timer [llength [info commands add_timer]], print_arg [llength [info commands print_arg]]"
