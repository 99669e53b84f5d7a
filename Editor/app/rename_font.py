#!/usr/bin/env python3
"""Writes a copy of an OpenType font under another family name: the editor's "M+ 1c" faces are made from
Debian's "M PLUS 1" faces.

Usage: rename_font.py SOURCE DEST FAMILY STYLE
The family, subfamily, unique, full, PostScript and typographic names of every platform are replaced by
Windows-platform English names; the other names (copyright, licence, version) and every other table are
copied as they are, except a digital signature, which renaming invalidates. Table checksums and
head.checkSumAdjustment are recomputed. The file content keeps the source's outline format whatever DEST's
extension says.
"""
import os
import struct
import sys

RENAMED = {1, 2, 3, 4, 6, 16, 17, 18, 21, 22}


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def read_names(table):
    """The (platform, encoding, language, name ID, raw text) records; language-tag records are dropped."""
    _, count, strings = struct.unpack(">3H", table[:6])
    records = []
    for i in range(count):
        platform, encoding, language, name_id, length, offset = struct.unpack(
            ">6H", table[6 + 12 * i:18 + 12 * i])
        if language < 0x8000:
            records.append((platform, encoding, language, name_id,
                            table[strings + offset:strings + offset + length]))
    return records


def name_table(old, family, style):
    ribbi = style in ("Regular", "Bold")
    postscript = (family.replace("+", "Plus") + "-" + style).replace(" ", "")
    version = next((text.decode("utf-16-be") for p, _, lang, name_id, text in old
                    if (p, lang, name_id) == (3, 0x409, 5)), "")
    names = {1: family if ribbi else family + " " + style, 2: style if ribbi else "Regular",
             3: (version + ";" if version else "") + postscript, 4: family + " " + style, 6: postscript,
             16: family, 17: style}
    records = [r for r in old if r[3] not in RENAMED]
    records += [(3, 1, 0x409, name_id, text.encode("utf-16-be")) for name_id, text in names.items()]
    records.sort(key=lambda r: r[:4])
    head, strings = b"", b""
    for platform, encoding, language, name_id, text in records:
        head += struct.pack(">6H", platform, encoding, language, name_id, len(text), len(strings))
        strings += text
    return struct.pack(">3H", 0, len(records), 6 + 12 * len(records)) + head + strings


def main(source, dest, family, style):
    with open(source, "rb") as f:
        font = f.read()
    sfnt_version, num_tables = struct.unpack(">IH", font[:6])
    tables = {}
    for i in range(num_tables):
        tag, _, offset, length = struct.unpack(">4sIII", font[12 + 16 * i:28 + 16 * i])
        tables[tag] = font[offset:offset + length]
    tables.pop(b"DSIG", None)
    tables[b"name"] = name_table(read_names(tables[b"name"]), family, style)
    head = bytearray(tables[b"head"])
    head[8:12] = b"\0\0\0\0"
    tables[b"head"] = bytes(head)

    num_tables = len(tables)
    entry_selector = max(i for i in range(16) if 2 ** i <= num_tables)
    search_range = 16 * 2 ** entry_selector
    out = struct.pack(">IHHHH", sfnt_version, num_tables, search_range, entry_selector,
                      num_tables * 16 - search_range)
    offset = 12 + 16 * num_tables
    directory, body, head_offset = b"", b"", 0
    for tag in sorted(tables):
        data = tables[tag]
        if tag == b"head":
            head_offset = offset + len(body)
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    whole = bytearray(out + directory + body)
    adjustment = (0xB1B0AFBA - checksum(bytes(whole))) & 0xFFFFFFFF
    whole[head_offset + 8:head_offset + 12] = struct.pack(">I", adjustment)
    # Written beside the destination and moved over it, so an interrupted build leaves no half font.
    with open(dest + ".part", "wb") as f:
        f.write(bytes(whole))
    os.replace(dest + ".part", dest)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:5])
