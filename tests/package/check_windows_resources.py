#!/usr/bin/env python3
"""Checks the icon group, the manifest and the version record of the Windows resources: the .rc
compiled with a cross windres, or those that the built .exe carries."""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from checks import Faults, icon_directory

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
LANG_NEUTRAL, LANG_FRENCH_FRANCE = 0x0000, 0x040C
ASM = "{urn:schemas-microsoft-com:asm.v1}"
XML_DECLARATION = b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'

faults = Faults("check_windows_resources")
check = faults.check


def read_id(data, pos):
    """A resource type or name: 0xFFFF and a number, or a NUL-terminated UTF-16 string."""
    (first,) = struct.unpack_from("<H", data, pos)
    if first == 0xFFFF:
        return struct.unpack_from("<H", data, pos + 2)[0], pos + 4
    end = pos
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[pos:end].decode("utf-16-le"), end + 2


def parse_res(data):
    """The records of a .res file as (type, name, language, data)."""
    records = []
    pos = 0
    while pos < len(data):
        data_size, header_size = struct.unpack_from("<II", data, pos)
        rtype, p = read_id(data, pos + 8)
        name, p = read_id(data, p)
        p = (p + 3) & ~3
        _data_version, _flags, language, _version, _characteristics = struct.unpack_from(
            "<IHHII", data, p)
        body = data[pos + header_size:pos + header_size + data_size]
        if check(len(body) == data_size, f"record {rtype}/{name} is cut short"):
            records.append((rtype, name, language, body))
        pos = (pos + header_size + data_size + 3) & ~3
    # The first record is the empty one that marks a 32-bit .res file.
    if check(records and records[0][:2] == (0, 0) and not records[0][3], "no 32-bit .res marker"):
        records = records[1:]
    return records


def parse_exe(data):
    """The resources of a PE executable as (type, name, language, data), from its .rsrc tree."""
    if not check(data[:2] == b"MZ", "not an executable (no MZ header)"):
        return []
    (pe,) = struct.unpack_from("<I", data, 0x3C)
    if not check(data[pe:pe + 4] == b"PE\0\0", "no PE signature"):
        return []
    _, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
    optional = pe + 24
    (magic,) = struct.unpack_from("<H", data, optional)
    directories = optional + (112 if magic == 0x20B else 96)
    rsrc_rva, rsrc_size = struct.unpack_from("<II", data, directories + 2 * 8)
    if not check(rsrc_size > 0, "the executable has no resources"):
        return []
    table = optional + optional_size
    spans = []
    for s in range(sections):
        _, virtual_size, rva, raw_size, raw_offset = struct.unpack_from("<8sIIII", data, table + 40 * s)
        spans.append((rva, max(virtual_size, raw_size), raw_offset))

    def offset_of(rva):
        for start, size, raw in spans:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"RVA {rva:#x} is in no section")

    base = offset_of(rsrc_rva)

    def entries(directory):
        named, numbered = struct.unpack_from("<HH", data, base + directory + 12)
        for e in range(named + numbered):
            name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * e)
            if name & 0x80000000:
                at = base + (name & 0x7FFFFFFF)
                (length,) = struct.unpack_from("<H", data, at)
                name = data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
            yield name, target

    records = []
    for rtype, names in entries(0):
        for name, languages in entries(names & 0x7FFFFFFF):
            for language, leaf in entries(languages & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", data, base + leaf)
                at = offset_of(rva)
                records.append((rtype, name, language, data[at:at + size]))
    return records


def find(records, rtype, name=None):
    return [r for r in records if r[0] == rtype and (name is None or r[1] == name)]


def check_icon(records, ico_path):
    groups = find(records, RT_GROUP_ICON)
    if not check([g[1] for g in groups] == ["MAINICON"],
                 f"icon groups are {[g[1] for g in groups]}, not only MAINICON"):
        return
    _, _, language, group = groups[0]
    check(language == LANG_FRENCH_FRANCE, f"MAINICON language is {language:#06x}, not 0x040c")
    reserved, kind, count = struct.unpack_from("<HHH", group, 0)
    if not check((reserved, kind, count) == (0, 1, 1), f"MAINICON holds {count} images, not 1"):
        return
    width, height, colours, _, planes, bits, size, icon_id = struct.unpack_from(
        "<BBBBHHIH", group, 6)
    check((width, height, colours, bits, size) == (32, 32, 16, 4, 744),
          f"MAINICON entry is {width}x{height}, {colours} colours, {bits} bpp, {size} bytes")

    images = find(records, RT_ICON, icon_id)
    if not check(len(images) == 1, f"no RT_ICON {icon_id} for MAINICON"):
        return
    _, _, image_language, image = images[0]
    check(image_language == LANG_FRENCH_FRANCE, "the icon image is not in language 0x040c")
    check(len(image) == 744, f"the icon image has {len(image)} bytes, not 744")
    header_size, bmp_width, bmp_height, _, bmp_bits = struct.unpack_from("<IiiHH", image, 0)
    # The bitmap's height counts the colour rows and the transparency mask rows.
    check((header_size, bmp_width, bmp_height, bmp_bits) == (40, 32, 64, 4),
          f"the icon bitmap is {bmp_width}x{bmp_height} at {bmp_bits} bpp, header {header_size}")

    with open(ico_path, "rb") as f:
        ico = f.read()
    entries = icon_directory(ico)
    if check(entries, f"{ico_path} holds no icon"):
        offset = entries[0][7]
        check(image == ico[offset:offset + 744], "the icon image differs from the .ico file's")


def check_manifest(records, version):
    manifests = find(records, RT_MANIFEST)
    if not check([(m[1], m[2]) for m in manifests] == [(1, LANG_NEUTRAL)],
                 f"manifests are {[(m[1], hex(m[2])) for m in manifests]}, not id 1 neutral"):
        return
    xml = manifests[0][3]
    check(xml.startswith(XML_DECLARATION), "the manifest does not open with the XML declaration")
    check(not xml.startswith(b"\xef\xbb\xbf"), "the manifest starts with a byte-order mark")
    try:
        xml.decode("utf-8")
        root = ET.fromstring(xml)
    except (UnicodeDecodeError, ET.ParseError) as error:
        check(False, f"the manifest is not well-formed UTF-8 XML: {error}")
        return
    check(root.tag == ASM + "assembly", f"the manifest's root is {root.tag}")
    check(root.attrib == {"manifestVersion": "1.0"}, f"assembly attributes {root.attrib}")
    check([c.tag for c in root] == [ASM + "assemblyIdentity", ASM + "dependency"],
          f"assembly holds {[c.tag for c in root]}, not only the identity and one dependency")

    own = root.find(ASM + "assemblyIdentity")
    if check(own is not None, "no assemblyIdentity of our own"):
        check(own.get("name", "") not in ("", "Microsoft.Windows.Common-Controls"),
              "the program's identity has no name of its own")
        check({k: v for k, v in own.attrib.items() if k != "name"} ==
              {"type": "win32", "version": version, "processorArchitecture": "*"},
              f"the program's identity is {own.attrib}")

    dependencies = root.findall(f"{ASM}dependency/{ASM}dependentAssembly/{ASM}assemblyIdentity")
    check([d.attrib for d in dependencies] == [{
        "type": "win32",
        "name": "Microsoft.Windows.Common-Controls",
        "version": "6.0.0.0",
        "publicKeyToken": "6595b64144ccf1df",
        "language": "*",
        "processorArchitecture": "*",
    }], f"the dependency is {[d.attrib for d in dependencies]}")
    for element in root.iter():
        check(element.text is None or not element.text.strip(),
              f"unexpected text in <{element.tag}>")


def check_version(records, version):
    blocks = find(records, RT_VERSION, 1)
    if not check(len(blocks) == 1, "no VERSIONINFO 1"):
        return
    data = blocks[0][3]
    at = data.find(struct.pack("<I", 0xFEEF04BD))
    if not check(at >= 0, "VERSIONINFO has no fixed file info"):
        return
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIII", data, at + 8)
    parts = [file_ms >> 16, file_ms & 0xFFFF, file_ls >> 16, file_ls & 0xFFFF]
    check(".".join(map(str, parts)) == version, f"FILEVERSION is {parts}, not {version}")
    check((product_ms, product_ls) == (file_ms, file_ls), "PRODUCTVERSION differs")
    check("Rodize Software".encode("utf-16-le") in data, "no CompanyName Rodize Software")


def compile_rc(windres, rc):
    with tempfile.TemporaryDirectory() as tmp:
        res = os.path.join(tmp, "DaviDiriz.res")
        # Debian's windres has no MinGW compiler to preprocess with; the host's cpp does the same.
        command = [windres, "--preprocessor=cpp", "--preprocessor-arg=-xc",
                   "--preprocessor-arg=-DRC_INVOKED", "-O", "res", rc, res]
        done = subprocess.run(command, capture_output=True, text=True)
        if done.returncode != 0:
            print(" ".join(command), done.stdout, done.stderr, sep="\n", file=sys.stderr)
            raise SystemExit(1)
        with open(res, "rb") as f:
            return parse_res(f.read())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--windres")
    parser.add_argument("--rc")
    parser.add_argument("--exe", help="check a built executable instead of compiling the .rc")
    parser.add_argument("--ico", required=True)
    parser.add_argument("--version", required=True, help="the project's version, e.g. 1.0")
    args = parser.parse_args()
    parts = args.version.split(".")
    version = ".".join(parts + ["0"] * (4 - len(parts)))

    if args.exe:
        with open(args.exe, "rb") as f:
            records = parse_exe(f.read())
    elif not (args.windres and args.rc):
        parser.error("give --exe, or --windres and --rc")
    else:
        records = compile_rc(args.windres, args.rc)

    check_icon(records, args.ico)
    check_manifest(records, version)
    check_version(records, version)
    kinds = {r[0] for r in records}
    check(kinds == {RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST}, f"resource types are {kinds}")

    return faults.report(f"{len(records)} resources as they should be")


if __name__ == "__main__":
    sys.exit(main())
