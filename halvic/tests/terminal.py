#!/usr/bin/env python3
"""halvic on a terminal: the banner, the ">>" prompt, help and syntax, the
error reports on the standard error, the question before a huge print and
the end of input.
usage: terminal.py <halvic>"""

import os
import pty
import select
import sys
import time


class Session:
    def __init__(self, program):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ["TERM"] = "dumb"
            os.execv(program, [program])
        self.seen = ""
        self.log = ""

    def expect(self, text, timeout=10):
        """Reads until text has appeared after what was consumed before."""
        end = time.time() + timeout
        while text not in self.seen:
            left = end - time.time()
            if left <= 0:
                raise AssertionError("did not see %r in %r" % (text, self.seen))
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                try:
                    chunk = os.read(self.fd, 65536).decode(errors="replace")
                except OSError:
                    chunk = ""
                if not chunk:
                    raise AssertionError("end of output before %r in %r" % (text, self.seen))
                self.seen += chunk
                self.log += chunk
        before, _, self.seen = self.seen.partition(text)
        return before

    def send(self, line):
        os.write(self.fd, (line + "\n").encode())

    def send_conjunction(self, prefix, names):
        """An expression over several short lines: a terminal line holds at
        most 4095 characters."""
        for k in range(0, len(names), 40):
            last = k + 40 >= len(names)
            self.send(prefix + " and ".join(names[k:k + 40]) + (";" if last else " and"))
            prefix = ""
            if not last:
                self.expect(">>")

    def end_of_input(self):
        """Ctrl-D once the line editor has set the terminal up for the next
        line: a byte that arrives while it switches modes can be flushed."""
        time.sleep(0.3)
        os.write(self.fd, b"\x04")

    def close(self):
        self.end_of_input()
        _, status = os.waitpid(self.pid, 0)
        return status


def main():
    program = sys.argv[1]
    s = Session(program)
    s.expect("version 2.02")
    s.expect('Type "help" for informations')
    s.expect(">>")
    s.send("b and a;")
    s.expect("b.a")
    s.expect(">>")
    s.send("help")
    s.expect("commands are:")
    s.expect("   quit")
    s.expect("   <ident> := <exp> ;     -- eval and store")
    s.send("syntax")
    s.expect("syntax :")
    s.expect('   "xor(<exp-list>)"   (exactly one)')
    s.expect("functions :")
    s.expect('   "ite(<exp>,<exp>,<exp>)"  (functionnal if then else)')
    s.expect('   "root(<exp>)"  (Shannon decomposition)')
    s.expect('   "low(<exp>)"  (Shannon decomposition)')
    s.send("x : y;")
    s.expect("lexical error : unknown char ':' (58)")
    s.expect("recovery on ';'")
    s.expect("error recovered")
    s.send("a @ b; c;")
    s.expect("lexical error : unknown char '@' (64)")
    s.send("a b")
    s.expect("recovery on ';'")
    s.send("still skipped; d;")
    s.expect("error recovered")
    s.expect("d")
    # 500 internal nodes print at once, 501 ask first.
    s.send_conjunction("", ["p%d" % i for i in range(500)])
    s.expect("p498.p499")
    s.send_conjunction("", ["q%d" % i for i in range(501)])
    s.expect("huge bdd (501 nodes) print it anyway ? [N,y]?")
    s.send("")
    s.send("e;")
    before = s.expect("\ne")
    assert "q0" not in before, before
    s.send_conjunction("x := ", ["q%d" % i for i in range(501)])
    s.expect("huge bdd (501 nodes) print it anyway ? [N,y]?")
    s.send("maybe")
    s.expect("please answer [N,y]?")
    s.send("y")
    s.expect("q499.q500")
    s.send("f and")
    s.send("g;")
    s.expect("f.g")
    s.send("h or")
    s.expect(">>")
    s.end_of_input()
    s.expect("recovery on ';'")
    s.expect("end of file seen, abort...")
    _, status = os.waitpid(s.pid, 0)
    assert os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0, status
    # The one-line report of a skipped command is for runs off a terminal.
    assert "command skipped" not in s.log, s.log

    # quit ends the run; ctrl-D at a prompt ends it too.
    s = Session(program)
    s.expect(">>")
    s.send("quit")
    _, status = os.waitpid(s.pid, 0)
    assert os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0, status
    s = Session(program)
    s.expect(">>")
    status = s.close()
    assert os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0, status

    # Ctrl-D ends the run whenever it is typed: before the line editor has
    # set the terminal up, right behind a command, and at the question.
    for lines in ([], ["a;"]):
        s = Session(program)
        os.write(s.fd, "".join(line + "\n" for line in lines).encode() + b"\x04")
        _, status = os.waitpid(s.pid, 0)
        assert os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0, status
    s = Session(program)
    s.expect(">>")
    s.send_conjunction("", ["q%d" % i for i in range(501)])
    s.expect("huge bdd (501 nodes) print it anyway ? [N,y]?")
    s.end_of_input()
    _, status = os.waitpid(s.pid, 0)
    assert os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0, status
    print("terminal runs ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
