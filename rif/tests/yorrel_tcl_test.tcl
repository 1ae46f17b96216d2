# Runs yorrel on RIF texts and evaluates its output line by line in a real
# Tcl interpreter, the way a Tcl client follows a RIF stream, then checks
# the variables that each line set.
#
# usage: tclsh8.6 yorrel_tcl_test.tcl <yorrel>

set yorrel [lindex $argv 0]
set passed 0
set failed 0
set scratch [file join [pwd] yorrel_tcl_scratch]
file mkdir $scratch

proc fail {name message} {
    global failed
    incr failed
    puts "FAIL $name: $message"
}

# The RIF text goes out byte for byte: Tcl characters 0-255 are the bytes.
proc write_rif {name text} {
    global scratch
    set path [file join $scratch $name.rif]
    set f [open $path w]
    fconfigure $f -translation binary
    puts -nonewline $f $text
    close $f
    return $path
}

# What the line just evaluated told the client.
proc observe {interp} {
    set token [$interp eval {set RifToken}]
    switch -- $token {
        VALUE {
            set seen {}
            foreach k {bool int real} {
                if {[$interp eval [list info exists RifValue($k)]]} {
                    lappend seen $k [$interp eval [list set RifValue($k)]]
                }
            }
            return [list VALUE $seen]
        }
        PROGRAM { return [list PROGRAM [$interp eval {set RifProgram}]] }
        INPUTS {
            set norm {}
            foreach e [$interp eval {set RifInputs}] {
                if {[llength $e] != 2} { return [list BAD-INPUT-ELEMENT $e] }
                lappend norm [list [lindex $e 0] [lindex $e 1]]
            }
            return [list INPUTS $norm]
        }
        ERROR { return [list ERROR [$interp eval {set RifError}]] }
        default { return $token }
    }
}

# Runs yorrel through `command` (a pipeline list) and evaluates its output;
# answers the events seen, or fails the case.
proc run_yorrel {name command} {
    set interp [interp create]
    # A line that let input text run as a command would call this.
    $interp eval {proc exploit args { set ::exploited 1 }}
    set pipe [open |$command r]
    fconfigure $pipe -translation binary
    set events {}
    set lines 0
    while {[gets $pipe line] >= 0} {
        incr lines
        set ended [expr {![eof $pipe]}]
        if {[regexp {[\x00-\x1f\x7f]} $line]} {
            fail $name "line $lines holds a raw control character: $line"
        }
        if {![info complete $line]} {
            fail $name "line $lines is not a complete command: $line"
            break
        }
        if {[catch {$interp eval $line} err]} {
            fail $name "line $lines does not evaluate ($err): $line"
            break
        }
        set event [observe $interp]
        lappend events $event
        set last [expr {[lindex $event 0] in {EOF ERROR}}]
        # The EOF line ends with a new line, an error line does not.
        if {[lindex $event 0] eq "ERROR" && $ended} {
            fail $name "error line ends with a new line"
        }
        if {[lindex $event 0] eq "EOF" && !$ended} {
            fail $name "EOF line lacks its new line"
        }
        if {$last && [gets $pipe extra] >= 0} {
            fail $name "output goes on after $event: $extra"
        }
        if {$last} break
    }
    if {[catch {close $pipe} err opts]} {
        fail $name "yorrel did not end with status 0: $err"
    }
    if {[$interp eval {info exists exploited}]} {
        fail $name "input text was evaluated as a command"
    }
    interp delete $interp
    return $events
}

proc check {name command expected} {
    global passed
    set before $::failed
    set events [run_yorrel $name $command]
    if {$events ne $expected} {
        fail $name "events differ\n  got:      $events\n  expected: $expected"
    }
    if {$::failed == $before} {
        incr passed
        puts "ok $name"
    }
}

proc check_file {name text expected} {
    check $name [list $::yorrel [write_rif $name $text]] $expected
}

set EOF [list EOF]
proc value {args} { return [list VALUE $args] }

# Names and strings that a careless quoting would turn into commands,
# variable reads, extra words or extra lines.
set nasty_program "a\"\"b\[exploit\]\$c\\d{e}f;g \x01\t\r\x1b\x7f\xc3\xa9"
set nasty_program_text "a\"b\[exploit\]\$c\\d{e}f;g \x01\t\r\x1b\x7f\xc3\xa9"

check_file values "1 t f 2 -7 2.5 1e3 \"s p\" ? word x1 ;\n" [list \
    [value bool 1 int 1 real 1.000000] [value bool 1] [value bool 0] \
    [value int 2 real 2.000000] [value int -7 real -7.000000] [value real 2.500000] \
    [value real 1000.000000] [value] [value] [value] [value] [value] $EOF]

check_file empty "" [list $EOF]

check_file comments_give_no_line "#step 3\n#outputs x:int\n#outs 1 2\n# 4\n#@foo 5 #" [list $EOF]

check_file inputs_with_and_without_types "#inputs a:int b\n#inputs\n" \
    [list [list INPUTS [list [list a int] [list b {}]]] [list INPUTS {}] $EOF]

check_file inputs_block_form "#@inputs a\n : int b @#" \
    [list [list INPUTS [list [list a int] [list b {}]]] $EOF]

check_file reset "#reset\n1\n#reset\n" [list RESET [value bool 1 int 1 real 1.000000] RESET $EOF]
check_file reset_cut_by_end_of_input "#reset" [list [list ERROR "bad reset pragma"]]

check_file program_plain "#program counter\n" [list [list PROGRAM counter] $EOF]

check_file program_with_specials "#program \"$nasty_program\"\n" \
    [list [list PROGRAM $nasty_program_text] $EOF]

check_file inputs_with_specials [join [list "#inputs" \
    "\"a b\":\"{t\"" \
    "\"\[exploit\]\":\"\$x\"" \
    "\"q\"\"q\":\"}}\"" \
    "\"\\\\\":\"#h\"" \
    "\"tab\there\":\"cr\rx\"" \
    "\"\x01\x1f\x7f\":\"\xc3\xa9\"" \
    "\";{\"" \
    "\"\"" \
    "\n"]] \
    [list [list INPUTS [list \
        [list "a b" "{t"] \
        [list {[exploit]} {$x}] \
        [list "q\"q" "\}\}"] \
        [list "\\\\" "#h"] \
        [list "tab\there" "cr\rx"] \
        [list "\x01\x1f\x7f" "\xc3\xa9"] \
        [list ";\{" ""] \
        [list "" ""]]] $EOF]

check_file control_char_error "1 \x07 2\n" \
    [list [value bool 1 int 1 real 1.000000] [list ERROR "unexpected control char code '0x7'"]]

check_file bad_inputs_pragma "#inputs a:\n1" [list [list ERROR "bad inputs pragma"]]
check_file bad_program_pragma "#program 12\n" [list [list ERROR "bad program pragma"]]
check_file bad_reset_pragma "#reset x\n" [list [list ERROR "bad reset pragma"]]
check_file token_too_long "[string repeat 9 2000] 1" \
    [list [list ERROR "token too long (more than 1023 characters)"]]

set missing [file join $scratch "no \$such\[exploit\] \"file"]
check missing_file [list $yorrel $missing] [list [list ERROR "can't open '$missing'"]]

set path [write_rif from_stdin "#program p\n5\n"]
set expected [list [list PROGRAM p] [value int 5 real 5.000000] $EOF]
check stdin_without_argument [list $yorrel < $path] $expected
check stdin_with_two_arguments [list $yorrel $missing $missing < $path] $expected

file delete -force $scratch
puts "$passed passed, $failed failed"
exit [expr {$failed != 0}]
