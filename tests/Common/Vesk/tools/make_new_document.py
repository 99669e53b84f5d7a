#!/usr/bin/env python3
"""Independent encoder of the setup file of a new document.

Built from the record layouts alone (file header, setup record, scene record,
snapshot record, converted-data chunks) and the engine's dictionary data file,
with CRC-32 from zlib. The C++ writer must produce the same bytes; the output is
committed as tests/data/Vesk/new_document.Vesk.

Usage: make_new_document.py [output folder, default tests/data/Vesk] [dictionary]
"""
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "..", ".."))
DEFAULT_DICTIONARY = os.path.join(ROOT, "Common", "smd", "gen", "smd_dictionary.txt")
DEFAULT_OUTPUT = os.path.join(ROOT, "tests", "data", "Vesk")

VERSION = 10100
TYPES = {"int8": (1, 0), "uint8": (1, 1), "int16": (2, 0), "uint16": (2, 1), "int32": (4, 0), "uint32": (4, 1)}


def read_dictionary(path):
    groups, items, lists = {}, {}, {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            cols = [c.strip() for c in line.split("|")]
            if cols[0] == "group":
                groups[int(cols[1])] = int(cols[2])
            elif cols[0] == "item":
                size, kind = TYPES[cols[3]]
                items[int(cols[1])] = {
                    "size": size,
                    "kind": kind,
                    "elements": None if cols[4] == "-" else int(cols[4]),
                    "group": int(cols[5]),
                    "default": int(cols[8]),
                }
            elif cols[0] == "list":
                lists[cols[1]] = cols[2].split()
    return groups, items, lists


def text_values(text, n):
    return [ord(c) for c in text] + [0] * (n - len(text))


def startup_value(uid, item, channel, element):
    """Value of the start-up image: the descriptor default but for a few items."""
    if uid == 25:
        return 1 if channel < 2 else 0
    if uid in (50, 194, 195):
        return channel
    if uid == 79:
        return text_values("CH %01d" % (channel + 1), 17)[element]
    if uid == 89:
        return [1, 2, 3, 4, 5][element]
    if uid == 96:
        return [1250, 3550, 35500, 63000][element]
    if uid == 101:
        return [1, 0, 0, 1][element]
    if uid == 140:
        return [800, 3150, 6300, 12500, 25000, 100000][element]
    if uid == 172:
        return text_values("%02d" % (channel + 1), 17)[element]
    if uid == 173:
        return [127, 219, 255][element]
    return item["default"]


def chunk_header(tag, size):
    return tag.encode("ascii").ljust(16, b"\0")[:16] + bytes([0, 0, 0, 0]) + struct.pack("<III", 0, VERSION, size)


def converted_data(name, rows, items):
    """Item-list chunk "F_" + name and data chunk "D_" + name of an all-channel record."""
    listing, data = b"", b""
    channels = 1
    for row in rows:
        if row.startswith("(x"):
            channels = int(row[2:-1])
            listing += b"\x80\x01" + struct.pack(">H", channels)
            continue
        uid = int(row)
        item = items[uid]
        if item["elements"] is None:
            listing += struct.pack(">HBB", uid, item["kind"], item["size"])
            count = 1
        else:
            listing += struct.pack(">HBBH", uid, item["kind"] | 0x40, item["size"], item["elements"])
            count = item["elements"]
        fmt = {1: "b", 2: "h", 4: "i"}[item["size"]]
        if item["kind"] == 1:
            fmt = fmt.upper()
        for channel in range(channels):
            for element in range(count):
                data += struct.pack("<" + fmt, startup_value(uid, item, channel, element))
    return chunk_header("F_" + name, len(listing)) + listing + chunk_header("D_" + name, len(data)) + data


def pad(offset, body):
    return body + b"\0" * ((-(offset + len(body))) % 4)


def string_field(text):
    return text.encode("latin-1")[:32].ljust(32, b"\0")


def snapshot_record(offset, index, name, lock, cnv):
    """Data size at 0 counts the whole record; no checksum of its own."""
    body = struct.pack("<BHB", 1, 1 if lock else 0, index) + struct.pack("<II", 0, 0) + string_field(name) + cnv
    body = pad(offset + 4, body)
    return struct.pack("<I", 4 + len(body)) + body


def scene_record(offset, index, name, lock, fs, cnv, current_snapshot):
    flags = (fs << 13) | (1 if lock else 0)
    own = struct.pack("<BHB", 1, flags, index) + struct.pack("<II", 0, 0) + string_field(name) + cnv
    own = pad(offset + 12, own)
    data_size = 4 + len(own)
    rest = snapshot_record(offset + 8 + data_size, 255, current_snapshot[0], False, current_snapshot[1])
    record_size = 8 + data_size + len(rest)
    after_crc = struct.pack("<II", record_size, data_size) + own + rest
    return struct.pack("<I", zlib.crc32(after_crc) & 0xFFFFFFFF) + after_crc


def setup_record(offset, cnv):
    body = pad(offset + 16, cnv)
    data_size = 8 + len(body)
    after_crc = struct.pack("<II", data_size + 8, data_size) + struct.pack("<BBH", 1, 0, 0) + body
    return struct.pack("<I", zlib.crc32(after_crc) & 0xFFFFFFFF) + after_crc


def new_document(dictionary):
    groups, items, lists = read_dictionary(dictionary)
    del groups  # every list names its channel counts itself
    out = string_field("Vesk Project") + struct.pack("<BBHI", 1, 0, 0, 0)
    out += setup_record(len(out), converted_data("setup", lists["setup"], items))
    fs = items[177]["default"]
    out += scene_record(len(out), 0, "", False, fs, converted_data("scene", lists["scene"], items),
                        ("", converted_data("snapshot", lists["snapshot"], items)))
    return out


def main():
    output = os.path.join(sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUTPUT, "new_document.Vesk")
    dictionary = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_DICTIONARY
    data = new_document(dictionary)
    with open(output, "wb") as f:
        f.write(data)
    print("%s: %d bytes" % (output, len(data)))


if __name__ == "__main__":
    main()
