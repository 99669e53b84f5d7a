#!/usr/bin/env python3
"""Writes a copy of an OpenType font under another family name, for the font walker tests.

Usage: rename_font.py SOURCE DEST FAMILY STYLE
The Windows-platform family, subfamily, full, PostScript and typographic names are replaced; every
other table is copied as it is. Table checksums and head.checkSumAdjustment are recomputed.
"""
import struct
import sys


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def name_table(family, style):
    names = {1: family, 2: "Regular" if style == "Regular" else style, 4: family + " " + style,
             6: (family + "-" + style).replace(" ", "").replace("+", "Plus"), 16: family, 17: style}
    records, strings = [], b""
    for name_id in sorted(names):
        text = names[name_id].encode("utf-16-be")
        records.append(struct.pack(">6H", 3, 1, 0x409, name_id, len(text), len(strings)))
        strings += text
    header = struct.pack(">3H", 0, len(records), 6 + 12 * len(records))
    return header + b"".join(records) + strings


def main(source, dest, family, style):
    font = open(source, "rb").read()
    sfnt_version, num_tables = struct.unpack(">IH", font[:6])
    tables = {}
    for i in range(num_tables):
        tag, _, offset, length = struct.unpack(">4sIII", font[12 + 16 * i:28 + 16 * i])
        tables[tag] = font[offset:offset + length]
    tables[b"name"] = name_table(family, style)
    head = bytearray(tables[b"head"])
    head[8:12] = b"\0\0\0\0"
    tables[b"head"] = bytes(head)

    entry_selector = max(i for i in range(16) if 2 ** i <= num_tables)
    search_range = 16 * 2 ** entry_selector
    out = struct.pack(">IHHHH", sfnt_version, num_tables, search_range, entry_selector,
                      num_tables * 16 - search_range)
    offset = 12 + 16 * num_tables
    directory, body = b"", b""
    for tag in sorted(tables):
        data = tables[tag]
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    whole = bytearray(out + directory + body)
    head_offset = 12 + 16 * num_tables + body.index(tables[b"head"])
    adjustment = (0xB1B0AFBA - checksum(bytes(whole))) & 0xFFFFFFFF
    whole[head_offset + 8:head_offset + 12] = struct.pack(">I", adjustment)
    open(dest, "wb").write(bytes(whole))


if __name__ == "__main__":
    main(*sys.argv[1:5])
