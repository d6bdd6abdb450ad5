"""What the package checks share: faults gathered as they are found, and the .ico directory."""

import struct
import sys


class Faults:
    """Every fault found, so that one run reports them all."""

    def __init__(self, tool):
        self.tool = tool
        self.found = []

    def check(self, condition, what):
        if not condition:
            self.found.append(what)
        return condition

    def report(self, passed):
        """Prints the faults, or `passed` where there are none; the exit status."""
        for fault in self.found:
            print(f"{self.tool}: {fault}", file=sys.stderr)
        if not self.found:
            print(f"{self.tool}: {passed}")
        return 1 if self.found else 0


def icon_directory(data):
    """The entries of an .ico file's directory, each (width, height, colours, reserved, planes,
    bits, length, offset) as stored (0 for 256 px), or None where there is no directory."""
    if len(data) < 6:
        return None
    reserved, kind, count = struct.unpack_from("<HHH", data)
    if (reserved, kind) != (0, 1) or len(data) < 6 + 16 * count:
        return None
    return [struct.unpack_from("<BBBBHHII", data, 6 + 16 * i) for i in range(count)]
