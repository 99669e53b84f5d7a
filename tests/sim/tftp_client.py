"""Asynchronous TFTP client (RFC 1350, octet mode, 512-byte blocks) with the
fault behaviours a test asks of the processor.

Faults (one at a time, by name, optionally with ":<ms>" or ":<block>"):
  none            behave
  never-ack       never acknowledge DATA (the server repeats, then times out)
  late-ack:MS     acknowledge every DATA MS milliseconds late
  dup-ack         send every ACK twice
  wrong-ack       acknowledge block 2 as block 7 (bad block number)
  stop-ack:N      stop acknowledging after block N
  dup-data        send every DATA block twice
  late-data:MS    send every DATA block MS milliseconds late
  never-data      answer the server's ACK 0 with nothing
  foreign-port    also send each ACK/DATA once from another port
"""

import asyncio
import socket
import struct

RRQ, WRQ, DATA, ACK, ERROR = 1, 2, 3, 4, 5
BLOCK = 512


class TftpError(Exception):
    """Transfer failed: error packet from the server (code, text) or time-out."""

    def __init__(self, message, code=None):
        super().__init__(message)
        self.code = code


class _Endpoint(asyncio.DatagramProtocol):
    def __init__(self):
        self.queue = asyncio.Queue()
        self.transport = None

    def connection_made(self, transport):
        self.transport = transport

    def datagram_received(self, data, addr):
        self.queue.put_nowait((data, addr))

    def error_received(self, exc):
        self.queue.put_nowait((None, exc))


def parse_fault(fault):
    name, _, arg = (fault or "none").partition(":")
    return name, int(arg) if arg else 0


class TftpClient:
    def __init__(self, bind_host, timeout_ms=1000, retries=5, fault="none", log=None):
        self.bind_host = bind_host
        self.timeout = timeout_ms / 1000.0
        self.retries = retries
        self.fault, self.fault_arg = parse_fault(fault)
        self.log = log or (lambda *_: None)

    async def _open(self):
        loop = asyncio.get_running_loop()
        transport, proto = await loop.create_datagram_endpoint(
            _Endpoint, local_addr=(self.bind_host, 0), family=socket.AF_INET)
        return transport, proto

    async def _send(self, transport, packet, addr):
        transport.sendto(packet, addr)
        if self.fault == "foreign-port":
            other, _ = await self._open()
            other.sendto(packet, addr)
            other.close()

    async def _receive(self, proto, server_host, tid):
        """Next datagram from the transfer's peer; others are answered with
        ERROR 5 as RFC 1350 asks and otherwise ignored."""
        loop = asyncio.get_running_loop()
        deadline = loop.time() + self.timeout
        while True:
            left = deadline - loop.time()
            if left <= 0:
                return None, tid
            try:
                data, addr = await asyncio.wait_for(proto.queue.get(), left)
            except asyncio.TimeoutError:
                return None, tid
            if data is None or addr[0] != server_host:
                continue
            if tid is None:
                tid = addr
            elif addr != tid:
                proto.transport.sendto(struct.pack("!HH", ERROR, 5) + b"Unknown transfer ID\0", addr)
                continue
            return data, tid

    @staticmethod
    def _error_of(data):
        code = struct.unpack_from("!H", data, 2)[0] if len(data) >= 4 else 0
        text = data[4:].split(b"\0", 1)[0].decode("latin-1")
        return TftpError("server error %d '%s'" % (code, text), code)

    async def read(self, host, port, name):
        """Fetches name from host:port; returns its bytes."""
        transport, proto = await self._open()
        try:
            request = struct.pack("!H", RRQ) + name.encode("latin-1") + b"\0octet\0"
            await self._send(transport, request, (host, port))
            last_packet, last_addr = request, (host, port)
            tid = None
            expected = 1
            chunks = []
            tries = 0
            acks_sent = 0
            while True:
                data, tid = await self._receive(proto, host, tid)
                if data is None:
                    tries += 1
                    if tries > self.retries:
                        raise TftpError("time-out reading '%s'" % name)
                    if self.fault not in ("never-ack", "stop-ack"):
                        if last_packet is request:
                            self.log("tftp request again %s" % name)
                        transport.sendto(last_packet, last_addr)
                    continue
                if len(data) < 4:
                    continue
                opcode, block = struct.unpack_from("!HH", data)
                if opcode == ERROR:
                    raise self._error_of(data)
                if opcode != DATA:
                    continue
                if block == expected:
                    chunks.append(data[4:])
                    expected = (expected + 1) & 0xFFFF
                elif block != (expected - 1) & 0xFFFF:
                    continue
                tries = 0
                ack_block = block
                if self.fault == "wrong-ack" and block == 2:
                    ack_block = 7
                ack = struct.pack("!HH", ACK, ack_block)
                last_packet, last_addr = ack, tid
                if self.fault == "never-ack":
                    continue
                if self.fault == "stop-ack" and acks_sent >= self.fault_arg:
                    continue
                if self.fault == "late-ack":
                    await asyncio.sleep(self.fault_arg / 1000.0)
                await self._send(transport, ack, tid)
                acks_sent += 1
                if self.fault == "dup-ack":
                    transport.sendto(ack, tid)
                if block == (expected - 1) & 0xFFFF and len(data) - 4 < BLOCK:
                    return b"".join(chunks)
        finally:
            transport.close()

    async def write(self, host, port, name, payload):
        """Uploads payload as name to host:port."""
        transport, proto = await self._open()
        try:
            request = struct.pack("!H", WRQ) + name.encode("latin-1") + b"\0octet\0"
            await self._send(transport, request, (host, port))
            last_packet, last_addr = request, (host, port)
            tid = None
            block = 0   # last block acknowledged by the server
            total = len(payload) // BLOCK + 1
            tries = 0
            while True:
                data, tid = await self._receive(proto, host, tid)
                if data is None:
                    tries += 1
                    if tries > self.retries:
                        raise TftpError("time-out writing '%s'" % name)
                    if self.fault != "never-data":
                        if last_packet is request:
                            self.log("tftp request again %s" % name)
                        transport.sendto(last_packet, last_addr)
                    continue
                if len(data) < 4:
                    continue
                opcode, acked = struct.unpack_from("!HH", data)
                if opcode == ERROR:
                    raise self._error_of(data)
                if opcode != ACK or acked != block:
                    continue
                tries = 0
                if block == total:
                    return
                if self.fault == "never-data":
                    continue
                block += 1
                chunk = payload[(block - 1) * BLOCK:block * BLOCK]
                packet = struct.pack("!HH", DATA, block & 0xFFFF) + chunk
                last_packet, last_addr = packet, tid
                if self.fault == "late-data":
                    await asyncio.sleep(self.fault_arg / 1000.0)
                await self._send(transport, packet, tid)
                if self.fault == "dup-data":
                    transport.sendto(packet, tid)
        finally:
            transport.close()
