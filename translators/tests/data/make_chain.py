# Writes an ec program whose output is a chain of n locals, each built on
# the one before: its normal form nests n deep.
import sys

n = int(sys.argv[1])
out = sys.stdout
out.write("node chain(x: bool; y: bool) returns (o: bool);\nvar ")
out.write(", ".join("l%d" % i for i in range(n)))
out.write(": bool;\nlet\n  l0 = x and y;\n")
for i in range(1, n):
    op = ["=>", "and", "or", "xor"][i % 4]
    out.write("  l%d = l%d %s %s;\n" % (i, i - 1, op, "x" if i % 3 else "y"))
out.write("  o = l%d;\ntel\n" % (n - 1))
