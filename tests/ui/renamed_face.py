#!/usr/bin/env python3
"""Copies a TrueType face under another family name: a face of the family a window definition
names, for the tests where that family is installed. The names are all rewritten, so that neither
fontconfig nor Windows knows the face by its old name too.
Usage: renamed_face.py IN.ttf FAMILY OUT.ttf"""
import struct
import sys

# The names that carry the family (family, style, unique, full, PostScript, typographic ones);
# the others (copyright, licence, version) are kept.
FAMILY_NAMES = {1, 2, 3, 4, 6, 16, 17, 18, 20, 21, 22, 25}


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(f">{len(data) // 4}I", data)) & 0xFFFFFFFF


def name_table(old, family):
    _, count, strings = struct.unpack(">HHH", old[:6])
    records = []
    for i in range(count):
        platform, encoding, language, name_id, length, offset = struct.unpack(
            ">6H", old[6 + 12 * i:18 + 12 * i])
        if name_id not in FAMILY_NAMES:
            text = old[strings + offset:strings + offset + length]
            records.append((platform, encoding, language, name_id, text))
    postscript = family.replace(" ", "")
    for name_id, text in ((1, family), (2, "Regular"), (3, postscript), (4, family),
                          (6, postscript)):
        records.append((3, 1, 0x409, name_id, text.encode("utf-16-be")))
        records.append((1, 0, 0, name_id, text.encode("mac_roman")))
    records.sort(key=lambda r: r[:4])
    head = struct.pack(">HHH", 0, len(records), 6 + 12 * len(records))
    body = b""
    for platform, encoding, language, name_id, text in records:
        head += struct.pack(">6H", platform, encoding, language, name_id, len(text), len(body))
        body += text
    return head + body


def main():
    source, family, target = sys.argv[1:4]
    data = open(source, "rb").read()
    version, count = struct.unpack(">IH", data[:6])
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag] = data[offset:offset + length]
    tables[b"name"] = name_table(tables[b"name"], family)
    tables.pop(b"DSIG", None)  # a signature of the old names
    head = bytearray(tables[b"head"])
    head[8:12] = b"\0\0\0\0"  # checkSumAdjustment, set below over the whole file
    tables[b"head"] = bytes(head)

    tags = sorted(tables)
    power = 1 << (len(tags).bit_length() - 1)
    out = struct.pack(">IHHHH", version, len(tags), power * 16, power.bit_length() - 1,
                      (len(tags) - power) * 16)
    offset = 12 + 16 * len(tags)
    directory, body, places = b"", b"", {}
    for tag in tags:
        table = tables[tag]
        places[tag] = offset + len(body)
        directory += struct.pack(">4sIII", tag, checksum(table), places[tag], len(table))
        body += table + b"\0" * (-len(table) % 4)
    font = bytearray(out + directory + body)
    adjustment = (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF
    font[places[b"head"] + 8:places[b"head"] + 12] = struct.pack(">I", adjustment)
    open(target, "wb").write(font)


if __name__ == "__main__":
    main()
