#!/usr/bin/env python3
"""Reads an `strace -f -yy` log of the program: lists what it connected to and reports every
change to the file system, network socket, listening socket and other program it ran."""
import argparse
import re
import sys

WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND", "O_TMPFILE")
OPENS = {"open", "openat", "openat2", "creat"}
# Calls that change the file system whatever their arguments.
CHANGES = {
    "rename", "renameat", "renameat2", "unlink", "unlinkat", "rmdir", "link", "linkat",
    "symlink", "symlinkat", "truncate", "ftruncate", "fallocate", "chmod", "fchmod",
    "fchmodat", "chown", "fchown", "fchownat", "lchown", "utime", "utimes", "utimensat",
    "futimesat", "mknod", "mknodat", "setxattr", "lsetxattr", "fsetxattr", "removexattr",
    "lremovexattr", "fremovexattr",
}
MKDIRS = {"mkdir", "mkdirat"}
SERVES = {"bind", "listen", "accept", "accept4"}
WRITES = {"write", "writev", "pwrite64", "pwritev", "pwritev2", "sendfile", "copy_file_range"}
# Files that are not files: writing there keeps nothing.
HARMLESS = {"/dev/null"}

LINE = re.compile(r"^(\d+)\s+(.*)$")
RESUMED = re.compile(r"^<\.\.\. (\w+) resumed>(.*)$")
CALL = re.compile(r"^(\w+)\((.*)\)\s+=\s+(.*)$")
FIRST_STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')
FD_PATH = re.compile(r"^(\d+)<([^>]*)>")
UNIX_PATH = re.compile(r'sun_path=(@?)"((?:[^"\\]|\\.)*)"')


def calls(path):
    """Yields (pid, name, arguments, result), joining calls that other threads interrupted."""
    pending = {}
    with open(path, encoding="utf-8", errors="replace") as log:
        for raw in log:
            line = LINE.match(raw.rstrip("\n"))
            if not line:
                continue
            pid, rest = line.groups()
            if rest.endswith("<unfinished ...>"):
                pending[pid] = rest[: -len("<unfinished ...>")].rstrip()
                continue
            resumed = RESUMED.match(rest)
            if resumed:
                rest = pending.pop(pid, resumed.group(1) + "(") + resumed.group(2)
            call = CALL.match(rest)
            if call:
                yield pid, call.group(1), call.group(2), call.group(3)


def describe_unix(args, x_display, buses):
    found = UNIX_PATH.search(args)
    if not found:
        return None, "an unnamed local socket"
    abstract, name = found.groups()
    address = abstract + name
    if re.fullmatch(r"/tmp/\.X11-unix/X%s" % re.escape(x_display), name):
        return address, "the X display"
    if name in buses:
        return address, "the desktop session bus"
    if "at-spi" in name or (abstract and name.startswith("/tmp/dbus-")):
        return address, "the accessibility bus"
    return address, None


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("trace")
    parser.add_argument("--display", required=True, help="the X display number, e.g. 3")
    parser.add_argument("--bus", action="append", default=[], help="a session bus socket path")
    options = parser.parse_args()

    faults, notes, connections = [], [], {}
    programs = 0
    for pid, name, args, result in calls(options.trace):
        failed = result.startswith("-1")
        if name in OPENS:
            path = FIRST_STRING.search(args)
            path = path.group(1) if path else "?"
            if (name == "creat" or any(flag in args for flag in WRITE_FLAGS)) and path not in HARMLESS:
                faults.append(f"{pid} opened for writing: {name}({args}) = {result}")
        elif name in MKDIRS:
            if "EEXIST" not in result:
                faults.append(f"{pid} made a directory: {name}({args}) = {result}")
        elif name in CHANGES:
            faults.append(f"{pid} changed the file system: {name}({args}) = {result}")
        elif name in WRITES:
            fd = FD_PATH.match(args)
            if fd and fd.group(1) not in ("1", "2") and fd.group(2).startswith("/") \
                    and fd.group(2) not in HARMLESS:
                faults.append(f"{pid} wrote to a file: {name}({args[:200]}...) = {result}")
        elif name in ("socket", "socketpair"):
            if not args.startswith(("AF_UNIX", "AF_LOCAL")):
                faults.append(f"{pid} opened a socket that is not local: {name}({args}) = {result}")
        elif name in SERVES:
            faults.append(f"{pid} offered a service: {name}({args}) = {result}")
        elif name in ("connect", "sendto", "sendmsg"):
            if re.search(r"sa_family=AF_(?!UNIX|LOCAL)", args):
                faults.append(f"{pid} reached out beyond the machine: {name}({args}) = {result}")
            elif name == "connect":
                address, what = describe_unix(args, options.display, options.bus)
                if what is None:
                    faults.append(f"{pid} connected to an unknown local socket: {address}")
                else:
                    outcome = "refused: " + result if failed else "connected"
                    connections.setdefault(f"{what} ({address})", set()).add(outcome)
        elif name in ("execve", "execveat"):
            programs += 1
            if programs > 1:
                target = FIRST_STRING.search(args)
                target = target.group(1) if target else args
                if failed:
                    notes.append(f"tried to run {target}: {result}")
                else:
                    faults.append(f"{pid} ran another program: {target}")

    if programs == 0:
        faults.append("the trace holds no start of the program")
    print("connected to:")
    for target, outcomes in sorted(connections.items()):
        print(f"  {target}: {', '.join(sorted(outcomes))}")
    for note in sorted(set(notes)):
        print(f"note: {note}")
    for fault in faults:
        print(f"FAULT: {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
