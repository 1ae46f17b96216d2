# print_arg prints argc and argv of the calling scope.
load [lindex $argv 0]
proc run {script} {
    flush stdout
    uplevel 1 $script
}
set argc 3; set argv {x {y z} w}
run {puts "result <[print_arg ignored words]>"}
set argc 2; run print_arg
set argc 0; run print_arg
set argc -4; run print_arg
set argc abc; run print_arg
set argc 5; set argv {a b}; run print_arg
proc local {} {
    set argc 1
    set argv {{inside a proc}}
    run print_arg
}
local
set argc 2; set argv "{unbalanced"; run print_arg
unset argv; run print_arg
unset argc; run print_arg
flush stdout
exit
