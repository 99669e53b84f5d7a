"""KSDP discovery answerer of the simulated processor.

Datagram (big-endian): "KSDP", L (16 bits, bytes after the first 6),
flags (bit 7 answer, bits 0-3 status), family, 16 address bytes, 6 MAC bytes,
N, service name, M (16 bits), payload. The processor's payload is four texts,
each one length byte and its bytes: maker, model, device name, fourth text.
"""

import asyncio
import socket
import struct

MAX_DATAGRAM = 1480
MAX_PAYLOAD = 1024


class DatagramError(Exception):
    pass


def parse(data):
    """Checks a received datagram as a discovery module does and returns
    (flags, family, address bytes, mac, service name, payload)."""
    if len(data) < 34:
        raise DatagramError("shorter than 34 bytes")
    if data[:4] != b"KSDP":
        raise DatagramError("bad magic")
    length = struct.unpack_from("!H", data, 4)[0]
    if length < 28 or length > 1306:
        raise DatagramError("L %d out of range" % length)
    if length + 6 > len(data):
        raise DatagramError("L %d beyond the datagram" % length)
    n = data[30]
    if n == 0:
        raise DatagramError("empty service name")
    if 33 + n > length + 6:
        raise DatagramError("service name beyond L")
    m = struct.unpack_from("!H", data, 31 + n)[0]
    if m > MAX_PAYLOAD:
        raise DatagramError("payload length %d" % m)
    if 33 + n + m != length + 6:
        raise DatagramError("lengths disagree")
    family = data[7]
    address = data[8:24] if family == 6 else data[8:12]
    return (data[6], 6 if family == 6 else 4, address, data[24:30],
            data[31:31 + n], data[33 + n:33 + n + m])


def payload(texts):
    out = b""
    for text in texts:
        raw = text.encode("utf-8")[:255]
        out += bytes([len(raw)]) + raw
    return out


def build(flags, address, mac, service, body):
    """A datagram with an IPv4 address."""
    name = service.encode("latin-1")
    rest = (bytes([flags, 4]) + socket.inet_aton(address) + b"\0" * 12 + mac
            + bytes([len(name)]) + name + struct.pack("!H", len(body)) + body)
    return b"KSDP" + struct.pack("!H", len(rest)) + rest


def answer(knobs):
    """The answer datagram the knobs describe, faults included."""
    k = knobs
    mac = bytes(int(part, 16) for part in k["mac"].split(":"))
    # The answer names the address an editor connects to for SCP.
    candidates = [k["advertise"], k["ksdp-bind"], k["bind"]]
    address = next((c for c in candidates if c and c != "0.0.0.0"), "127.0.0.1")
    body = payload([k["maker"], k["model"], k["device-name"], k["fourth"]])
    flags = 0x80 | (k["ksdp-status"] & 0x0F)
    fault = k["ksdp-fault"]
    if fault == "truncated-payload":
        body = bytes([200]) + b"Norval"
    data = build(flags, address, mac, k["service"], body)
    if fault == "bad-magic":
        data = b"KSDQ" + data[4:]
    elif fault == "short":
        data = data[:33]
    elif fault == "zero-name":
        data = data[:30] + b"\0" + data[31:]
    elif fault == "length-mismatch":
        data = data[:4] + struct.pack("!H", len(data) - 6 - 1) + data[6:]
    elif fault == "long-length":
        pad = 1307 - (len(data) - 6)
        data = build(flags, address, mac, k["service"], body + b"\0" * pad)
        data = data[:4] + struct.pack("!H", 1307) + data[6:]
    elif fault == "oversized-payload":
        data = build(flags, address, mac, k["service"], body + b"\0" * (MAX_PAYLOAD + 1 - len(body)))
    elif fault == "oversized":
        data = data + b"\0" * (MAX_DATAGRAM + 1 - len(data))
    return data


def extra_answers(knobs):
    """The answers of the other units a crowded network adds: valid, each with its own MAC and address."""
    k = knobs
    base = answer(dict(k, **{"ksdp-fault": "none"}))
    _, _, address, _, _, _ = parse(base)
    prefix = socket.inet_ntoa(bytes(address))[: socket.inet_ntoa(bytes(address)).rfind(".") + 1]
    out = []
    for i in range(min(k["ksdp-extra-units"], 150)):
        mac = bytes([0x02, 0x00, 0x5E, 0x01, i >> 8, i & 0xFF])
        body = payload([k["maker"], k["model"], "Unit %d" % (i + 1), k["fourth"]])
        out.append(build(0x80, prefix + str(100 + i), mac, k["service"], body))
    return out


class Discovery(asyncio.DatagramProtocol):
    """Answers every valid query for the configured service, to the query's
    source address and port."""

    def __init__(self, knobs, events):
        self.knobs = knobs
        self.events = events
        self.queries = 0
        self.transport = None

    def connection_made(self, transport):
        self.transport = transport

    def datagram_received(self, data, addr):
        try:
            flags, _, _, _, name, _ = parse(data)
        except DatagramError as e:
            self.events.add("ksdp rejected %s:%d %s" % (addr[0], addr[1], e))
            return
        if flags & 0x80:
            return   # an answer, not a query
        if name != self.knobs["service"].encode("latin-1"):
            self.events.add("ksdp other service %s" % name.decode("latin-1"))
            return
        self.queries += 1
        self.events.add("ksdp query %s:%d" % addr)
        if self.knobs["ksdp-silent"]:
            return
        for other in extra_answers(self.knobs):
            self.transport.sendto(other, addr)
        self.transport.sendto(answer(self.knobs), addr)


async def start(knobs, events):
    loop = asyncio.get_running_loop()
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    sock.bind((knobs["ksdp-bind"] or knobs["bind"], knobs["ksdp-port"]))
    transport, proto = await loop.create_datagram_endpoint(lambda: Discovery(knobs, events), sock=sock)
    return transport, proto
