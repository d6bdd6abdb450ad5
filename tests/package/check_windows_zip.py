#!/usr/bin/env python3
"""What the Windows ZIP says of itself and carries: its licence texts, programs and libraries
stripped of what Windows never reads, and the published checksums that match it.

  check_windows_zip.py ZIP [--sums SHA256SUMS]

Exits non-zero with one line per fault.
"""
import argparse
import hashlib
import os
import re
import struct
import sys
import zipfile

# The index and the texts every copy must carry, whatever else is added beside them.
REQUIRED_LICENCES = (
    "LISEZ-MOI.txt",      # the index: what each file is, under which licence, where Qt's source is
    "DaviDiriz.txt",      # the program's MIT notice
    "Qt.txt",             # Qt and its third-party parts
    "GCC.txt",            # libstdc++ and libgcc, with the runtime library exception
    "MinGW-w64.txt",      # winpthreads
    "communs/LGPL-3.txt",
    "communs/GPL-3.txt",  # the LGPL 3 is a set of permissions added to it
)

# Where the copyright records' references point, on the machine that built the ZIP.
COMMON_LICENCES = "/usr/share/common-licenses"


def pe_faults(name, data):
    """What a PE file keeps that Windows never reads: a COFF symbol table, debugging sections."""
    if data[:2] != b"MZ":
        return [f"{name}: not a PE file"]
    at = struct.unpack_from("<I", data, 0x3C)[0]
    if data[at:at + 4] != b"PE\0\0":
        return [f"{name}: not a PE file"]
    sections, _, symbols_at, symbols, optional = struct.unpack_from("<HIIIH", data, at + 6)
    faults = []
    if symbols:
        faults.append(f"{name}: keeps a symbol table of {symbols} entries")
    # Section names longer than 8 characters are "/offset" into the string table that follows the
    # symbols (".qtmetadata", which Qt's plugins need, is one).
    strings = symbols_at + 18 * symbols
    first = at + 24 + optional
    for i in range(sections):
        raw = data[first + 40 * i:first + 40 * i + 8].rstrip(b"\0").decode("latin-1")
        if raw.startswith("/") and symbols_at:
            offset = strings + int(raw[1:])
            raw = data[offset:data.index(b"\0", offset)].decode("latin-1")
        if raw.startswith((".debug", ".zdebug")):
            faults.append(f"{name}: keeps the section {raw}")
    return faults


def licence_faults(archive, top):
    names = set(archive.namelist())
    folder = f"{top}licences/"
    faults = [f"no {folder}{n}" for n in REQUIRED_LICENCES if folder + n not in names]
    for n in sorted(names):
        if n.startswith(folder) and not n.endswith("/") and not archive.read(n).strip():
            faults.append(f"{n} is empty")
    if folder + "LISEZ-MOI.txt" in names:
        index = archive.read(folder + "LISEZ-MOI.txt").decode("utf-8")
        # Every text the index sends the reader to is there.
        for ref in sorted(set(re.findall(r"[\w.\\-]+\.txt", index))):
            if folder + ref.replace("\\", "/") not in names:
                faults.append(f"LISEZ-MOI.txt names {ref}, which the folder does not hold")
        # Every library beside the program is accounted for in it.
        for n in sorted(names):
            if n.lower().endswith(".dll") and n.count("/") == 1 and os.path.basename(n) not in index:
                faults.append(f"LISEZ-MOI.txt does not say under which licence {os.path.basename(n)} is")
        # And every folder beside it (plugins, translations, faces).
        for sub in sorted({n.split("/")[1] for n in names if n.count("/") >= 2} - {"licences"}):
            if sub + "\\" not in index:
                faults.append(f"LISEZ-MOI.txt does not say what {sub}\\ is")
        if "source" not in index or "qt6-base" not in index:
            faults.append("LISEZ-MOI.txt does not say where Qt's source is")
    # Each full text a copyright record refers to is shipped.
    for n in sorted(names):
        if n.startswith(folder) and n.count("/") == top.count("/") + 1 and n.endswith(".txt"):
            for ref in set(re.findall(r"common-licenses/([A-Za-z0-9.-]*[A-Za-z0-9])",
                                      archive.read(n).decode("utf-8", "replace"))):
                # Debian's "GPL" and "LGPL" link to the version shipped under its own name.
                ref = os.path.basename(os.path.realpath(os.path.join(COMMON_LICENCES, ref)))
                if f"{folder}communs/{ref}.txt" not in names:
                    faults.append(f"{n} refers to {ref}, which communs/ does not hold")
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zip")
    parser.add_argument("--sums")
    args = parser.parse_args()
    faults = []
    with zipfile.ZipFile(args.zip) as archive:
        top = archive.namelist()[0].split("/")[0] + "/"
        for n in archive.namelist():
            if n.lower().endswith((".exe", ".dll")):
                faults += pe_faults(n, archive.read(n))
        faults += licence_faults(archive, top)
    if args.sums:
        folder = os.path.dirname(os.path.abspath(args.sums))
        listed = {}
        for line in open(args.sums, encoding="utf-8"):
            digest, name = line.rstrip("\n").split("  ", 1)
            listed[name] = digest
        published = {os.path.basename(args.zip), os.path.basename(args.zip)[:-4] + ".msi"}
        if set(listed) != published:
            faults.append(f"SHA256SUMS lists {sorted(listed)}, not {sorted(published)}")
        for name, digest in listed.items():
            path = os.path.join(folder, name)
            if not os.path.exists(path) or hashlib.sha256(open(path, "rb").read()).hexdigest() != digest:
                faults.append(f"SHA256SUMS does not match {name}")
    for f in faults:
        print(f"check_windows_zip: {f}", file=sys.stderr)
    if not faults:
        print(f"check_windows_zip: {os.path.basename(args.zip)}: licences, stripped programs and "
              f"checksums as they should be")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
