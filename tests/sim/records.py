"""Synchronisation records as the processor keeps them: building, checking and
re-indexing the setup, scene and snapshot files exchanged by TFTP.

All integers are little-endian; CRC-32 is zlib's. The converted parameter data
inside a record is opaque here: records fetched from an editor are kept as they
came, and records the simulator makes itself carry filler bytes.
"""

import struct
import zlib

CURRENT_INDEX = 255
FLAG_LOCK = 0x0001
FLAG_FS_SHIFT = 13
SCENE_HEADER = 48   # bytes from the data-size field to the converted data
SNAPSHOT_HEADER = 48
FILLER = b"VESKSIM\0"


class RecordError(Exception):
    pass


def _pad(data):
    return data + b"\0" * (-len(data) % 4)


def _name_field(name):
    raw = name.encode("latin-1")[:32]
    return raw + b"\0" * (32 - len(raw))


def _name_from_field(field):
    return field.split(b"\0", 1)[0].decode("latin-1")


def _crc(data):
    return zlib.crc32(data) & 0xFFFFFFFF


def _seal(body):
    """Prefixes CRC-32 and record size to body (which starts at offset 8)."""
    size = 8 + len(body)
    sized = struct.pack("<I", size) + body
    return struct.pack("<I", _crc(sized)) + sized


def setup_record(cnv=FILLER):
    data = _pad(struct.pack("<BBH", 1, 0, 0) + cnv)
    return _seal(struct.pack("<I", 4 + len(data)) + data)


def snapshot_record(index, name="", lock=False, cnv=FILLER):
    head = struct.pack("<BHB", 1, FLAG_LOCK if lock else 0, index) + b"\0" * 8 + _name_field(name)
    data = _pad(head + cnv)
    return struct.pack("<I", 4 + len(data)) + data


def scene_record(index, name="", lock=False, fs=0, cnv=FILLER, current_snapshot=None, snapshots=()):
    if current_snapshot is None:
        current_snapshot = snapshot_record(CURRENT_INDEX)
    flags = ((fs & 7) << FLAG_FS_SHIFT) | (FLAG_LOCK if lock else 0)
    head = struct.pack("<BHB", 1, flags, index) + b"\0" * 8 + _name_field(name)
    own = _pad(head + cnv)
    body = struct.pack("<I", 4 + len(own)) + own + current_snapshot + b"".join(snapshots)
    return _seal(body)


def empty_scene_record():
    return _seal(b"")


def snapshot_transfer_record(snapshot=None):
    return _seal(snapshot or b"")


def _u32(data, offset):
    if offset + 4 > len(data):
        raise RecordError("truncated at %d" % offset)
    return struct.unpack_from("<I", data, offset)[0]


def _check_sealed(data):
    size = _u32(data, 4)
    if size != len(data):
        raise RecordError("record size %d, file %d bytes" % (size, len(data)))
    if _u32(data, 0) != _crc(data[4:]):
        raise RecordError("CRC-32 mismatch")
    return size


def parse_snapshot(data, offset=0):
    """One snapshot record at offset: dict and the offset after it."""
    size = _u32(data, offset)
    if size <= SNAPSHOT_HEADER or offset + size > len(data) or size % 4:
        raise RecordError("bad snapshot size %d" % size)
    _, flags, index = struct.unpack_from("<BHB", data, offset + 4)
    return ({"index": index, "lock": bool(flags & FLAG_LOCK),
             "name": _name_from_field(data[offset + 16:offset + 48]),
             "cnv": data[offset + 48:offset + size]}, offset + size)


def parse_setup(data):
    _check_sealed(data)
    size = _u32(data, 8)
    if size <= 8 or 8 + size != len(data):
        raise RecordError("bad setup data size %d" % size)
    return {"cnv": data[16:]}


def parse_scene(data):
    """Scene record: dict with index, name, lock, fs, current snapshot and the
    stored snapshots; None for the 8-byte empty record."""
    size = _check_sealed(data)
    if size == 8:
        return None
    own = _u32(data, 8)
    if own <= SCENE_HEADER or 8 + own > size or own % 4:
        raise RecordError("bad scene data size %d" % own)
    _, flags, index = struct.unpack_from("<BHB", data, 12)
    offset = 8 + own
    current, offset = parse_snapshot(data, offset)
    stored = []
    while offset < size:
        snap, offset = parse_snapshot(data, offset)
        stored.append(snap)
    return {"index": index, "lock": bool(flags & FLAG_LOCK), "fs": (flags >> FLAG_FS_SHIFT) & 7,
            "name": _name_from_field(data[24:56]), "current": current, "snapshots": stored,
            "cnv": data[56:8 + own]}


def parse_snapshot_transfer(data):
    """Snapshot transfer record: the snapshot dict, or None for an empty slot."""
    _check_sealed(data)
    if len(data) == 8:
        return None
    snap, end = parse_snapshot(data, 8)
    if end != len(data):
        raise RecordError("%d stray bytes after the snapshot" % (len(data) - end))
    return snap


def parse_bare_snapshot(data):
    """"snapshot_current" as an editor writes it: a bare snapshot record."""
    snap, end = parse_snapshot(data, 0)
    if end != len(data):
        raise RecordError("%d stray bytes after the snapshot" % (len(data) - end))
    return snap


def check_file(name, data):
    """Checks a file an editor served for name; returns a short description or
    raises RecordError."""
    if name == "setup":
        parse_setup(data)
        return "setup"
    if name == "snapshot_current":
        snap = parse_bare_snapshot(data)
        return "snapshot index %d" % snap["index"]
    if name.startswith("snapshot_"):
        snap = parse_snapshot_transfer(data)
        return "empty" if snap is None else "snapshot index %d" % snap["index"]
    if name == "scene_current" or name.startswith("scene_"):
        scene = parse_scene(data)
        return "empty" if scene is None else "scene index %d, %d snapshots" % (
            scene["index"], len(scene["snapshots"]))
    raise RecordError("unknown file name")


def _set_flags(out, offset, fs=None, lock=None):
    flags = struct.unpack_from("<H", out, offset)[0]
    if fs is not None:
        flags = (flags & ~(7 << FLAG_FS_SHIFT)) | ((fs & 7) << FLAG_FS_SHIFT)
    if lock is not None:
        flags = (flags | FLAG_LOCK) if lock else (flags & ~FLAG_LOCK)
    struct.pack_into("<H", out, offset, flags)


def reindex_scene(data, index, name=None, fs=None, lock=None):
    """The scene record with another index byte (and, when given, name,
    sample-rate index and lock) and a fresh CRC-32."""
    parse_scene(data)
    out = bytearray(data)
    out[15] = index
    if name is not None:
        out[24:56] = _name_field(name)
    _set_flags(out, 13, fs, lock)
    out[0:4] = struct.pack("<I", _crc(bytes(out[4:])))
    return bytes(out)


def reindex_snapshot(snapshot_bytes, index, name=None, lock=None):
    out = bytearray(snapshot_bytes)
    out[7] = index
    if name is not None:
        out[16:48] = _name_field(name)
    _set_flags(out, 5, lock=lock)
    return bytes(out)


def scene_current_snapshot(data):
    """Raw bytes of the current snapshot record inside a scene record."""
    own = _u32(data, 8)
    start = 8 + own
    return data[start:start + _u32(data, start)]


def snapshot_bytes_of_transfer(data):
    return data[8:] if len(data) > 8 else None


def for_upload(name, data):
    """The bytes uploaded to an editor for name. The processor sends
    "snapshot_current" behind two 32-bit words (CRC-32 and size)."""
    if name == "snapshot_current" and data is not None:
        return _seal(data)
    return data
