#!/usr/bin/env python3
"""Runs a program on a pseudo-terminal, as a user at a keyboard would:
    pty_run.py INPUT PROGRAM [ARGS...]
Standard input, output and error are the terminal; its echo and its output
processing are off, so the transcript printed on our standard output is the
program's own text, stdout and stderr in the order the terminal got them.
INPUT's lines are typed (a canonical terminal hands them over one line per
read), then end-of-file (^D). Our exit status is the program's."""

import os
import select
import subprocess
import sys
import termios
import time


def main():
    with open(sys.argv[1], "rb") as f:
        typed = f.read()
    master, slave = os.openpty()
    attrs = termios.tcgetattr(slave)
    attrs[1] &= ~termios.OPOST                      # oflag: "\n" stays "\n"
    attrs[3] &= ~(termios.ECHO | termios.ECHONL)    # lflag: no echo
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    child = subprocess.Popen(sys.argv[2:], stdin=slave, stdout=slave, stderr=slave,
                             start_new_session=True)
    os.close(slave)
    if typed and not typed.endswith(b"\n"):
        typed += b"\x04"  # ends the last, partial line
    os.write(master, typed + b"\x04")
    transcript = b""
    deadline = time.time() + 30
    while time.time() < deadline:
        ready, _, _ = select.select([master], [], [], 0.1)
        if not ready:
            if child.poll() is not None:
                break
            continue
        try:
            data = os.read(master, 4096)
        except OSError:  # EIO: the terminal's last user is gone
            break
        if not data:
            break
        transcript += data
    else:
        child.kill()
        sys.stderr.write("pty_run: the program did not end\n")
    status = child.wait()
    sys.stdout.buffer.write(transcript)
    sys.exit(status if status >= 0 else 128 - status)


main()
