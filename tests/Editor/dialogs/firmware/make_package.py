#!/usr/bin/env python3
"""Writes one firmware package fixture: make_package.py <kind> <out.zip>.

The fixtures are made at test time so that the suite carries no binary archives; every kind is one way a
package can be right or wrong.
"""
import os
import random
import struct
import sys
import zipfile

CAP = 67108864


def manifest(version="1.2.0", root="Vesk", body=None):
    if body is None:
        body = '<ATTRIBUTE><UPDATE_PACKAGE_VERSION VALUE="%s"/></ATTRIBUTE>' % version
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<%s><INFO/>%s</%s>\n' % (root, body, root)).encode()


def payload(size, seed):
    rng = random.Random(seed)
    return bytes(rng.getrandbits(8) for _ in range(size))


def add(z, name, data, method=zipfile.ZIP_DEFLATED):
    info = zipfile.ZipInfo(name, date_time=(2024, 1, 2, 3, 4, 6))
    info.compress_type = method
    info.external_attr = 0o644 << 16
    if name.endswith("/"):
        info.external_attr = (0o40755 << 16) | 0x10
    z.writestr(info, data)


def write(path, entries):
    with zipfile.ZipFile(path, "w") as z:
        for entry in entries:
            add(z, *entry)


def stored_of_size(path, total):
    """A stored package whose archive file is exactly total bytes."""
    body = 1 << 20
    for _ in range(3):
        write(path, [("updater_contents.xml", manifest()), ("firmware.bin", b"\x5a" * body, zipfile.ZIP_STORED)])
        body += total - os.path.getsize(path)
    write(path, [("updater_contents.xml", manifest()), ("firmware.bin", b"\x5a" * body, zipfile.ZIP_STORED)])
    assert os.path.getsize(path) == total, os.path.getsize(path)


def main():
    kind, path = sys.argv[1], sys.argv[2]
    m = manifest()
    if kind == "good":
        write(path, [
            ("fw/", b""),
            ("fw/main.bin", payload(200000, 1)),
            ("updater_contents.xml", m),
            ("fw\\dsp\\dsp.bin", payload(70000, 2), zipfile.ZIP_STORED),
            ("empty.bin", b""),
            ("fw\\sub\\", b""),
            ("updater_contents_v2.xml", manifest("1.2.0")),
            ("../outside/escape.bin", b"never a path"),
            ("/absolute.bin", b"never a path either"),
        ])
    elif kind == "manifest_v2":
        write(path, [("a.bin", b"abc"), ("updater_contents_v2.xml", m)])
    elif kind == "manifest_folder":
        write(path, [("a.bin", b"abc"), ("pkg/updater_contents.xml", m)])
    elif kind == "manifest_in_updater_folder":
        write(path, [("updater_contents/updater_contents.xml", m)])
    elif kind == "wrong_case":
        write(path, [("Updater_Contents.xml", m)])
    elif kind == "root_lower":
        write(path, [("updater_contents.xml", manifest(root="vesk"))])
    elif kind == "root_longer":
        write(path, [("updater_contents.xml", manifest(root="VeskX"))])
    elif kind == "nested_version":
        write(path, [("updater_contents.xml", manifest(
            body='<ATTRIBUTE><GROUP><UPDATE_PACKAGE_VERSION VALUE="1.2.0"/></GROUP></ATTRIBUTE>'))])
    elif kind == "empty_value":
        write(path, [("updater_contents.xml", manifest(version=""))])
    elif kind == "missing_value":
        write(path, [("updater_contents.xml", manifest(body='<ATTRIBUTE><UPDATE_PACKAGE_VERSION/></ATTRIBUTE>'))])
    elif kind == "second_attribute":
        write(path, [("updater_contents.xml", manifest(
            body='<ATTRIBUTE><OTHER/></ATTRIBUTE><ATTRIBUTE><UPDATE_PACKAGE_VERSION VALUE="1.2.0"/></ATTRIBUTE>'))])
    elif kind == "sibling_before_version":
        write(path, [("updater_contents.xml", manifest(
            body='<ATTRIBUTE><SKIP><UPDATE_PACKAGE_VERSION VALUE="9.9.9"/></SKIP>'
                 '<UPDATE_PACKAGE_VERSION VALUE="1.2.0"/></ATTRIBUTE>'))])
    elif kind == "no_manifest":
        write(path, [("a.bin", b"abc")])
    elif kind == "not_xml":
        write(path, [("updater_contents.xml", b"\x00\x01 not xml")])
    elif kind == "empty_archive":
        write(path, [])
    elif kind == "not_zip":
        with open(path, "wb") as f:
            f.write(b"PK\x03\x04 but nothing else of a zip archive")
    elif kind == "size_cap":
        stored_of_size(path, CAP)
    elif kind == "size_over":
        stored_of_size(path, CAP + 1)
    elif kind == "flipped":
        data = payload(4096, 3)
        write(path, [("updater_contents.xml", m), ("firmware.bin", data, zipfile.ZIP_STORED)])
        blob = bytearray(open(path, "rb").read())
        at = blob.find(data)
        blob[at + 1000] ^= 0x01
        open(path, "wb").write(bytes(blob))
    elif kind == "long_name":
        write(path, [("updater_contents.xml", m), ("d/" + "n" * 595 + ".bin", b"long name")])
    elif kind == "short_declared":
        # The central directory claims one byte more than the entry holds.
        write(path, [("updater_contents.xml", m), ("firmware.bin", b"0123456789", zipfile.ZIP_STORED)])
        blob = bytearray(open(path, "rb").read())
        cd = blob.rfind(b"PK\x01\x02")
        struct.pack_into("<I", blob, cd + 24, 11)
        open(path, "wb").write(bytes(blob))
    elif kind == "expands_to_cap" or kind == "expands_past_cap":
        # Deflated zeros: a small file whose contents reach the cap exactly, or one byte more.
        rest = CAP - len(m) + (1 if kind == "expands_past_cap" else 0)
        half = rest // 2
        write(path, [("updater_contents.xml", m), ("a.bin", bytes(half)), ("b.bin", bytes(rest - half))])
    elif kind == "past_cap_manifest_last":
        write(path, [("a.bin", bytes(40 << 20)), ("b.bin", bytes(40 << 20)), ("c.bin", b"xyz"),
                     ("updater_contents.xml", m)])
    elif kind == "bench":
        stored_of_size(path, CAP)
    else:
        sys.exit("unknown kind " + kind)


if __name__ == "__main__":
    main()
