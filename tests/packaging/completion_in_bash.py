#!/usr/bin/env python3
"""Tab completion of both programs in a real interactive bash on a terminal: each case's keys are
typed (a tab as the Tab key, each waited for), and the command line readline then holds is
compared with the expected one, quotes and backslashes as bash shows them.
    completion_in_bash.py COMPLETION-FILE PROGRAM-FOLDER..."""

import os
import pty
import select
import sys
import time

LIBRARY = "/usr/share/bash-completion/bash_completion"
LINE, END, DONE = "@@line:", "@@end", "@@done"

# The keys typed, and the line they leave.
CASES = [
    ("saa1057-send --ph\t", "saa1057-send --phase-mode "),
    ("saa1057-send --load-mode s\t", "saa1057-send --load-mode synchronous "),
    ("saa1057-send --current 2\t", "saa1057-send --current 2.3 "),
    # Words with spaces: escaped, each space reachable, or within the quote they were begun with.
    ("saa1057-send --test-pin Out\t", "saa1057-send --test-pin Output\\ "),
    ("saa1057-send --test-pin Out\t\\ \t", "saa1057-send --test-pin Output\\ \\ programmable\\ counter "),
    ("saa1057-send --test-pin Out\ti\t", "saa1057-send --test-pin Output\\ in-lock\\ counter "),
    ("saa1057-send --phase-mode Automatic\\ \t", "saa1057-send --phase-mode Automatic\\ off "),
    ("saa1057-send --phase-mode A\t", "saa1057-send --phase-mode Automatic\\ off "),
    ('saa1057-send --phase-mode "Aut\t', 'saa1057-send --phase-mode "Automatic off" '),
    ("saa1057-send --phase-mode 'Aut\t", "saa1057-send --phase-mode 'Automatic off' "),
    ('saa1057-send --test-pin "Output i\t', 'saa1057-send --test-pin "Output in-lock counter" '),
    ('saa1057-send --test-pin "Output  \t', 'saa1057-send --test-pin "Output  programmable counter" '),
    ("saa1057-send --test-pin R\t", "saa1057-send --test-pin Reference\\ frequency "),
]


def shell(completion, folders):
    pid, fd = pty.fork()
    if pid == 0:
        env = {"PATH": ":".join(folders + ["/usr/bin", "/bin"]), "TERM": "dumb", "HOME": "/nonexistent",
               "INPUTRC": "/dev/null", "PS1": "$ ", "LC_ALL": "C.UTF-8"}
        os.execve("/bin/bash", ["bash", "--norc", "--noprofile", "-i"], env)
    return pid, fd


class Terminal:
    """What bash writes to the terminal, read up to a mark at a time."""

    def __init__(self, fd):
        self.fd = fd
        self.seen = b""

    def write(self, keys):
        os.write(self.fd, keys)

    def read_through(self, mark, seconds=30):  # far above its time, for a busy machine
        deadline = time.monotonic() + seconds
        while mark not in self.seen:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                raise TimeoutError(f"no {mark!r} from bash; it said: {self.seen.decode(errors='replace')}")
            self.seen += os.read(self.fd, 4096)
        before, _, self.seen = self.seen.partition(mark)
        return before


def main():
    completion, folders = sys.argv[1], sys.argv[2:]
    if not os.access(LIBRARY, os.R_OK):
        print(f"FAILED: {LIBRARY} is missing: install bash-completion")
        return 1
    pid, fd = shell(completion, folders)
    terminal = Terminal(fd)
    # Ctrl-T prints a mark; Ctrl-X prints what readline holds and clears it. No bell, no paging.
    terminal.write((f"source {LIBRARY}; source {completion}; bind 'set bell-style none'; "
                    "bind 'set page-completions off'; bind 'set completion-query-items 0'; "
                    f"bind -x '\"\\C-t\": printf \"\\n{DONE}\\n\"'; "
                    f"bind -x '\"\\C-x\": printf \"\\n{LINE}%s{END}\\n\" \"$READLINE_LINE\"; READLINE_LINE='; "
                    f"echo {DONE}\n").encode())
    terminal.read_through(f"\r\n{DONE}".encode())
    status = 0
    for keys, expected in CASES:
        pieces = keys.split("\t")
        for i, piece in enumerate(pieces):
            terminal.write(piece.encode())
            if i < len(pieces) - 1:
                # Readline takes the keys in order: the mark comes once the completion is done.
                terminal.write(b"\t\x14")
                terminal.read_through(f"\n{DONE}".encode())
        terminal.write(b"\x18")
        terminal.read_through(LINE.encode())
        got = terminal.read_through(END.encode()).decode(errors="replace")
        if got != expected:
            print(f"FAILED: keys {keys!r}: expected {expected!r}, got {got!r}")
            status = 1
    terminal.write(b"exit\n")
    os.waitpid(pid, 0)
    if status == 0:
        print("bash completion on a terminal: every line as expected")
    return status


if __name__ == "__main__":
    sys.exit(main())
