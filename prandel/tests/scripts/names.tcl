# Variable and function names must read back as ec identifiers.
load [lindex $argv 0]
ecprg m
foreach name {{x; assert false; y} {} {a b} 9lives node bool true x-y x.y _ok ok9 Ab_c} {
  set code [catch {m add-out bool $name} msg]
  puts "add-out [list $name]: $code <$msg>"
}
foreach name {{f(x)} let g} {
  set code [catch {m add-func $name int : int} msg]
  puts "add-func [list $name]: $code <$msg>"
}
m dump
exit
