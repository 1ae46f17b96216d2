# Manager life: node names, renaming, replacement, loading, channels.
load [lindex $argv 0]
proc show {script} {
    set code [catch {uplevel #0 $script} result]
    puts "$script -> $code <$result>"
}
set corpus [lindex $argv 1]
show {ecprg m}
show {m profile}
show {ecprg m top}
show {m profile}
show {rename m n}
show {n init}
show {n profile}
show [list n load $corpus/01_minimal.ec]
show {n profile}
show [list n load $corpus/02_bool_ops.ec]
show {n profile}
show [list n load $corpus/22_empty.ec]
show [list n load $corpus/23_comments_only.ec]
show {n profile}
set ch [open $corpus/06_clocks.ec]
show [list n loadch $ch]
show {n profile}
close $ch
set out [file join [lindex $argv 2] out.orl]
show [list n dump $out]
set f [open $out]; puts [read $f]; close $f
show {n dump /no/such/dir/x.orl}
show {rename n {}}
show {n profile}
exit
