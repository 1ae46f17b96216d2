and assert bool const current div else function false if int let mod node not or nor pre
real returns tel type then true var when xor extern unsafe
-> >= => <= <> **
% ) + , . / : ; # & ( - < = > *
42 3.14 3. 2e10 1.5E-3 7e+2 x_1 _y Node
