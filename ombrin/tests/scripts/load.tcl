# Loads the extension named by the first argument and leaves the simulator's
# command line, the other arguments, in argv and argc. Tk reads options of
# its own from argv when it loads: ours are kept away until then.
set extension [lindex $argv 0]
set words [lrange $argv 1 end]
set argv {}
load $extension
set argv $words
set argc [llength $argv]
