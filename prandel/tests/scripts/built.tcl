# A program built by operations, with calls of declared functions, dumped,
# loaded back and dumped again; a variable named like a made-up parameter.
load [lindex $argv 0]
proc show {script} {
    set code [catch {uplevel #0 $script} result]
    puts "$script -> $code <$result>"
}
proc decls {} {
    set texts {}
    for {set k 0} {$k < [m nb-funcs]} {incr k} { lappend texts [m func-decl $k] }
    return $texts
}
ecprg m built
m add-in int a
m add-in bool c
m add-in int _i1
m add-out int o
m add-out bool _o1
m add-loc int l
m add-func f int : int
m add-func g int bool : bool
m add-func h int int : int
m add-func k bool : int
m eq l {f(a) + _i1}
m eq o {0 -> if c then h(l, pre o) else k(c)}
m eq _o1 {g(l, c) and c}
set built [decls]
puts "built: $built"
m dump first.ec
m load first.ec
puts "loaded back the same: [expr {[decls] eq $built}]"
show {m eq l 1}
show {m eq _o1 {not c}}
m dump second.ec
exit
