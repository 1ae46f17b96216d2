and
assert
bool
const
current
div
else
function
false
if
int
let
mod
node
not
or
nor
pre
real
returns
tel
type
then
true
var
when
xor
extern
unsafe
->
>=
=>
<=
<>
**
%
)
+
,
.
/
:
;
#
&
(
-
<
=
>
*
42 (*XIConst*)
3.14 (*XRConst*)
3. (*XRConst*)
2e10 (*XRConst*)
1.5E-3 (*XRConst*)
7e+2 (*XRConst*)
x_1 (*XIdf*)
_y (*XIdf*)
Node (*XIdf*)
