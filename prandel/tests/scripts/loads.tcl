# Loads each file given: failures keep the program loaded before them.
load [lindex $argv 0]
ecprg m
foreach f [lrange $argv 1 end] {
    set code [catch {m load $f} result]
    puts "== [file tail $f]: $code <$result> profile <[m profile]>"
}
m dump
puts ""
exit
