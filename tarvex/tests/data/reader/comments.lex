a (*XIdf*)
b (*XIdf*)
c (*XIdf*)
*
)
d (*XIdf*)
f (*XIdf*)
<>
g (*XIdf*)
<
-
h (*XIdf*)
