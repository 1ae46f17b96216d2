# The Tcl error texts of the global commands and of the manager operations.
load [lindex $argv 0]
proc show {script} {
    set code [catch {uplevel #0 $script} result]
    puts "$script -> $code <$result>"
}
help
show {verbose 1 2}
show {verbose abc}
show {verbose 0}
show {sigint}
show {sigint a b}
show {ecprg}
show {ecprg m top x}
show {m nb-ins}
show {m dump}
show {m init}
show {m nb-ins}
show {m profile}
show {m}
show {m frobnicate}
show {m init a b}
show {m profile x}
show {m nb-outs x}
show {m load}
show {m load /no/such/file.ec}
show {m loadch stdout}
show {m loadch nosuchchannel}
show {m dump a b}
show {m in-name 0}
show {m in-name abc}
show {m in-name 0 1}
show {m add-in}
show {m add-in nosuchtype}
show {m add-in int}
show {m add-in bool}
show {m add-in int _XX3}
show {m add-in int}
show {m add-in real top}
show {m add-in int true}
show {m add-in int 0}
show {m add-in _XX1}
show {m add-out bool o}
show {m add-loc int}
show {m in-name 0abc}
show {m in-name -1}
show {m in-name 4}
show {m in-type 1}
show {m out-name 0}
show {m loc-type 0}
show {m profile}
show {m add-func f int}
show {m add-func f int : bool}
show {m func-decl 0}
show {m add-func g int bool : real}
show {m func-decl 1}
show {m add-func h int : bool real}
show {m add-func h int : bool}
show {m add-func k int : nosuchtype}
show {m add-func k int : bool}
show {m add-func z int bool real}
show {m nb-funcs}
show {m func-decl 2}
show {m dump}
puts ""
exit
