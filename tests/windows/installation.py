#!/usr/bin/env python3
"""What an installer left in a Wine prefix, read from its files (after `wineserver -w` has saved
the registry).

  installation.py state PREFIX
      one line per file and folder under drive_c (files with their size and SHA-256, shortcuts
      with what they point at) and per registry value that belongs to an installed product:
      every product's registration (Uninstall, and Windows Installer's Products, Features,
      Components and UpgradeCodes) and anything naming Rodize Software or Davi Diriz; the same
      state twice means that nothing changed
  installation.py products PREFIX
      one line per installed product named "Davi Diriz …": its Uninstall key's DisplayName,
      DisplayVersion, Publisher, NoModify, NoRepair, Windows Installer's ProductIcon and the
      installation context (Scope=machine or user), as name=value separated by tabs
  installation.py shortcut LNK
      the shortcut's target, working folder and icon, as name=value separated by tabs
"""
import hashlib
import os
import re
import struct
import sys

# Where Windows Installer registers a product, per machine (system.reg) or per user (user.reg,
# and the user's own UserData); a subkey of one of these is a product's.
REGISTRATIONS = (
    r"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\",
    r"Software\\Classes\\Installer\\Products\\",
    r"Software\\Classes\\Installer\\Features\\",
    r"Software\\Classes\\Installer\\UpgradeCodes\\",
    r"Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UpgradeCodes\\",
    r"Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Products\\",
    r"Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Components\\",
    r"Software\\Microsoft\\Installer\\Products\\",
    r"Software\\Microsoft\\Installer\\Features\\",
    r"Software\\Microsoft\\Installer\\UpgradeCodes\\",
)
# A user's own UserData (S-1-5-18 is the machine's), under whatever SID the prefix gives the user.
USER_DATA = re.compile(r"^Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Installer\\\\UserData\\\\"
                       r"S-1-5-21[-0-9]*\\\\(Products|Components)\\\\")
NAMES = re.compile(r"Rodize Software|Davi Diriz|DaviDiriz")
# Wine's own scratch folders change with every program it runs.
SCRATCH = re.compile(r"^drive_c/(windows/temp|users/[^/]+/(Temp|AppData/Local/Temp))(/|$)", re.I)


def registry(prefix):
    """(key, value line) of every value, and (key, None) of every key, in the prefix's registry."""
    for name in ("system.reg", "user.reg"):
        key = None
        with open(os.path.join(prefix, name), encoding="utf-8", errors="replace") as f:
            for line in f:
                line = line.rstrip("\n")
                if line.startswith("["):
                    key = line[1:line.rindex("]")]
                    yield name, key, None
                elif key is not None and line and line[0] not in "#;":
                    yield name, key, line


def state(prefix):
    root = os.path.join(prefix, "drive_c")
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for d in dirs:
            path = os.path.relpath(os.path.join(folder, d), prefix)
            if not SCRATCH.match(path):
                print("folder", path)
        for name in sorted(files):
            full = os.path.join(folder, name)
            path = os.path.relpath(full, prefix)
            if SCRATCH.match(path) or os.path.islink(full):
                continue
            if name.lower().endswith(".lnk"):
                # Wine writes a shortcut again at each run, with the times of that run in it.
                print("shortcut", path, link(full))
                continue
            with open(full, "rb") as f:
                data = f.read()
            print("file", path, len(data), hashlib.sha256(data).hexdigest())
    for hive, key, value in registry(prefix):
        # Where the package was last found: Wine adds the same place again at each run.
        if r"\\SourceList" in key:
            continue
        if (any(key.startswith(r) for r in REGISTRATIONS) or USER_DATA.match(key)
                or NAMES.search(f"{key} {value or ''}")):
            print("registry", hive, key, value or "")


def text_value(line):
    """The value of a registry line "Name"=..., as text."""
    data = line.split("=", 1)[1]
    if data.startswith("dword:"):
        return str(int(data[6:], 16))
    data = re.sub(r"^str\(\d+\):", "", data)
    return data.strip('"').replace("\\\\", "\\")


def products(prefix):
    values = {}
    for hive, key, line in registry(prefix):
        if line is not None and line.startswith('"'):
            name = line[1:line.index('"', 1)]
            values.setdefault((hive, key), {})[name] = text_value(line)
    uninstall = REGISTRATIONS[0]
    for (hive, key), found in sorted(values.items()):
        if not key.startswith(uninstall) or not found.get("DisplayName", "").startswith("Davi Diriz"):
            continue
        code = key[len(uninstall):].strip("{}").split("-")
        # Windows Installer's own keys name the product by its code with each part reversed.
        packed = "".join(p[::-1] for p in code[:3]) + "".join(
            p[i + 1] + p[i] for p in code[3:] for i in range(0, len(p), 2))
        # The installation context is where Windows Installer keeps the product: all users'
        # (the machine's classes) or the user's own key. (Wine writes the Uninstall entry under
        # the machine's key in both.)
        contexts = [(scope, (hive_of, k + packed)) for scope, hive_of, k in
                    (("machine", "system.reg", REGISTRATIONS[1]), ("user", "user.reg", REGISTRATIONS[7]))
                    if (hive_of, k + packed) in values]
        scope = "+".join(c for c, _ in contexts)
        icon = next((values[key].get("ProductIcon", "") for _, key in contexts), "")
        fields = [f"{n}={found.get(n, '')}" for n in
                  ("DisplayName", "DisplayVersion", "Publisher", "NoModify", "NoRepair")]
        print("\t".join(fields + [f"ProductIcon={icon}", f"Scope={scope}"]))


def link(path):
    """A shell link (MS-SHLLINK) as text: its LinkInfo's local path and its string data."""
    data = open(path, "rb").read()
    flags = struct.unpack_from("<I", data, 20)[0]
    at = 76
    if flags & 0x01:  # HasLinkTargetIDList
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = ""
    if flags & 0x02:  # HasLinkInfo
        size, _, info_flags, _, base = struct.unpack_from("<IIIII", data, at)
        if info_flags & 0x01:  # VolumeIDAndLocalBasePath
            target = data[at + base:data.index(b"\0", at + base)].decode("cp1252")
        at += size
    unicode = flags & 0x80
    strings = {}
    for bit, name in ((0x04, "name"), (0x08, "relative"), (0x10, "folder"), (0x20, "arguments"),
                      (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, at)[0]
            width = 2 if unicode else 1
            raw = data[at + 2:at + 2 + count * width]
            strings[name] = raw.decode("utf-16-le" if unicode else "cp1252").rstrip("\0")
            at += 2 + count * width
    return f"target={target}\tfolder={strings.get('folder', '')}\ticon={strings.get('icon', '')}"


if __name__ == "__main__":
    command, argument = sys.argv[1:3]
    if command == "shortcut":
        print(link(argument))
    else:
        {"state": state, "products": products}[command](argument)
