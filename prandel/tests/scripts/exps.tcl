# Expressions of a program built by a script: parse, type check, handles,
# equations, and the rollback of failed expressions.
load [lindex $argv 0]
proc show {script} {
    set code [catch {uplevel #0 $script} result]
    puts "$script -> $code <$result>"
}
ecprg m
puts "fresh manager: [regexp {^_exp[0-9A-F]+$} [m exp 1]] [m exp-type 1]"
show {m eq o 1}
m init n
m add-in bool c
m add-in int i
m add-in real r
m add-out int o
m add-loc bool l
m add-func f int : real
m add-func g int bool : int
show {m exp}
show {m exp 1 2}
show {m exp-type}
show {m eq o}
# types of the operators
foreach e {
    i {1 + 2} {7 / 2} {7.0 / 2.0} {2 ** 3} {- r} {7 div 2} {7 mod 2} {7 % 2}
    {real 3} {int 3.5} {pre i} {current c} {i -> 2} {i when c} {c => l}
    {1 < 2} {1.0 >= 2.0} {true = false} {r <> r} {if c then 1 else 2}
    {#(c, true, l)} {nor(c)} {nor(c, l)} {c xor l or not c} {f(i)} {g(i + 1, c)}
    {(1, true)} {(i, r, c)}
} {
    show [list m exp-type $e]
}
# type errors: the innermost failing node's message stays
foreach e {
    {1 + 2.0} {not 3} {- true} {real 3.5} {int 3} {r when i} {if c then 1 else 2.0}
    {if i then 1 else 2} {true < false} {7.0 div 2.0} {7.0 mod 2} {c -> 1} {c + c}
    {(1 + true) and (2.0 < false)} {(1 + true) and c} {#(1, c)} {nor(c, 2)}
    {h(1)} {f(1.0)} {f(c, i)} {g(true, 1)} {g(i)} {((1, c), 2)} {1 = (1, 2)}
} {
    show [list m exp $e]
}
# parse errors
show {m exp {1 +}}
show {m exp {1 + @}}
show {m exp {zz + 1}}
show {m add-in int zz}
# handles: each parse is a new expression; a handle names its own
set h [m exp {i + 1}]
set h2 [m exp {i + 1}]
puts "same text, distinct handles: [expr {$h ne $h2}]"
puts "handle form: [regexp {^_exp[0-9A-F]+$} $h]"
puts "exp-type of handle: [m exp-type $h]"
show {m eq c 1}
show {m eq int 1}
show {m eq nosuch 1}
show {m eq f 1}
show {m eq o true}
show {m eq o {(1, 2)}}
show {m eq l {1 +}}
ecprg other
other init
other add-in int i
set foreign [other exp {i * 2}]
set code [catch {m eq o $foreign} msg]
puts "foreign handle refused: $code [regsub {_exp[0-9A-F]+} $msg HANDLE]"
puts "foreign handle own type: [other exp-type $foreign]"
puts "eq returns the handle: [expr {[m eq o $h] eq $h}]"
puts "eq of source: [regexp {^_exp[0-9A-F]+$} [m eq l {c and true}]]"
# an equation is recorded once: a second one is refused before its
# expression is read, and the dump writes the first
show {m eq o 2}
show {m eq l $h}
show {m eq l nosuch}
show {m add-loc bool nosuch}
show {m dump}
puts ""
# a failed expression takes back the literal it introduced
show {m exp {42 + true}}
show {m exp-type {42 + 1}}
show {m exp {4.5 + 1}}
show {m exp-type {4.5 * 2.0}}
show {m exp-type {(4.5, 77) = (4.5, 77)}}
show {m exp {77 + true}}
show {m exp-type {77 - 1}}
show {m profile}
show {m nb-ins}
# a new program forgets the handles of the old one
m init n2
m add-in int i
set code [catch {m exp-type $h} msg]
puts "old handle after init: $code [regsub {_exp[0-9A-F]+} $msg HANDLE]"
exit
