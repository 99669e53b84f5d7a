#!/usr/bin/env python3
"""Independent encoder of remote socket protocol frames.

Writes tests/data/vsock/remote_packets.txt: one line per case, "<name> <hex>",
the complete SLIP frame (start 0xC0, escapes, end 0xC1) of a packet built with
struct from the protocol's field layout. VsockRemotePacketTest builds the same
cases with the library and compares byte for byte.

Records travel in host order where the protocol leaves them unconverted; these
vectors assume a little-endian host (x86-64, AArch64).

Usage: remote_packet_vectors.py [output folder, default tests/data/vsock]
"""
import os
import struct
import sys


def slip(raw):
    out = bytearray([0xC0])
    for b in raw:
        if b == 0xC0:
            out += b"\xdb\xdc"
        elif b == 0xC1:
            out += b"\xdb\xde"
        elif b == 0xDB:
            out += b"\xdb\xdd"
        else:
            out.append(b)
    out.append(0xC1)
    return bytes(out)


def param(data):
    pad = (-len(data)) % 4
    return struct.pack(">HH", len(data), 1) + data + b"\0" * pad


def i32(v):
    return param(struct.pack(">i", v))


def packet(seq, kind, command, params):
    payload = b"".join(params)
    header = b"VSOK" + struct.pack(">IIBBBB", len(payload), seq, kind, 0, command, len(params))
    return header + payload


def addr(family, address, scope):
    # family big-endian; scope big-endian only for IPv6, else host order
    scope_bytes = struct.pack(">I" if family == 6 else "<I", scope)
    return struct.pack(">i", family) + address.ljust(16, b"\0") + scope_bytes


def endpoint(port, family, address, scope_value):
    # netc_endpoint holds its scope in network order, so the swap puts the
    # value least significant byte first on the wire
    scope = struct.pack("<I", scope_value) if family == 6 else struct.pack(">I", scope_value)
    return struct.pack(">HH", port, 0) + struct.pack(">i", family) + address.ljust(16, b"\0") + scope


def sock_create(protocol, port, local, option):
    return struct.pack(">iHH", protocol, port, 0) + local + struct.pack(">I", option)


def sock_opt(flags, second, callback):
    return (struct.pack(">I", flags & 0xFFFFFFFF) + struct.pack("<I", flags >> 32)
            + struct.pack(">I", second & 0xFFFFFFFF) + struct.pack("<I", second >> 32)
            + struct.pack("<Q", callback))


V6_LINK = bytes([0xFE, 0x80] + [0] * 13 + [1])
V6_DOC = bytes([0x20, 0x01, 0x0D, 0xB8] + [0] * 11 + [5])

CASES = [
    ("start", packet(0, 1, 0, [])),
    ("create", packet(5, 1, 3, [
        i32(7),
        param(sock_create(0, 50000, addr(4, bytes([192, 168, 0, 10]), 0x01020304), 0x11223344)),
        param(sock_opt(0x0000000100000040, 0x0102030405060708, 0x1122334455667788)),
    ])),
    ("sendudp_v6", packet(0xFFFFFFFF, 1, 12, [
        i32(100),
        param(b"\xc0\xc1\xdbhell"),
        param(endpoint(4242, 6, V6_LINK, 3)),
        i32(-1),
    ])),
    ("arrived_answer", packet(0xDEADBEEF, 0x84, 12, [i32(-87162879), i32(-1)])),
    ("setlocal_v6", packet(9, 1, 14, [i32(2), param(addr(6, V6_DOC, 7) + struct.pack(">I", 64))])),
    ("small_ints", packet(3, 1, 9, [param(struct.pack(">H", 0x1234)), param(b"\xab"), param(b"ABCDE")])),
    ("multicast_v4", packet(11, 1, 17, [i32(1), param(addr(4, bytes([239, 1, 2, 3]), 0x0A0B0C0D))])),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "..", "data", "vsock")
    path = os.path.join(folder, "remote_packets.txt")
    with open(path, "w") as f:
        for name, raw in CASES:
            f.write("%s %s\n" % (name, slip(raw).hex()))


if __name__ == "__main__":
    main()
