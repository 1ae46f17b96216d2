# loadch reads the channel through Tcl from where the script left it, any
# readable channel: after gets, and a channel made by a script.
load [lindex $argv 0]
set file [lindex $argv 1]
ecprg m
set ch [open $file]
puts "skipped: [gets $ch]"
set code [catch {m loadch $ch} msg]
puts "after gets: $code <$msg> [m profile]"
close $ch
set f [open $file]
set text [read $f]
close $f
# A channel whose reads come from a script.
namespace eval memory {
  proc initialize {ch mode} { return {initialize finalize watch read} }
  proc finalize {ch} {}
  proc watch {ch events} {}
  proc read {ch count} {
    set chunk [string range $::text 0 [expr {$count - 1}]]
    set ::text [string range $::text $count end]
    return $chunk
  }
  namespace export *
  namespace ensemble create
}
set ch [chan create read memory]
set code [catch {m loadch $ch} msg]
puts "script channel: $code <$msg> [m profile]"
close $ch
set code [catch {m loadch stdout} msg]
puts "stdout: $code <$msg>"
exit
