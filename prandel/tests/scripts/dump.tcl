# Loads each ec file given and dumps it as Ormel text.
load [lindex $argv 0]
ecprg m
foreach f [lrange $argv 1 end] {
    set code [catch {m load $f} result]
    puts "== [file tail $f]: $code <$result>"
    if {$code == 0} {
        m dump
        puts ""
        puts "profile <[m profile]> ins [m nb-ins] outs [m nb-outs] locs [m nb-locs] asts [m nb-asts] funcs [m nb-funcs]"
    }
}
exit
