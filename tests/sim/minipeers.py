"""Small editor-side peers for the self-test: a TFTP server holding files in
memory and a line client for the SCP port."""

import asyncio
import socket
import struct

RRQ, WRQ, DATA, ACK, ERROR = 1, 2, 3, 4, 5


class _Transfer(asyncio.DatagramProtocol):
    def __init__(self):
        self.queue = asyncio.Queue()

    def datagram_received(self, data, addr):
        self.queue.put_nowait((data, addr))


class TftpServer(asyncio.DatagramProtocol):
    """RFC 1350 server over a dict of files; records every finished transfer
    in `done` as ("read"|"write"|"error", name, detail)."""

    def __init__(self, files=None, retries=5, interval=0.2):
        self.files = dict(files or {})
        self.done = []
        self.changed = asyncio.Event()
        self.retries = retries
        self.interval = interval
        self.duplicate_acks = 0
        self.transport = None
        self.port = None

    async def start(self):
        loop = asyncio.get_running_loop()
        self.transport, _ = await loop.create_datagram_endpoint(
            lambda: self, local_addr=("127.0.0.1", 0), family=socket.AF_INET)
        self.port = self.transport.get_extra_info("sockname")[1]
        return self

    def close(self):
        self.transport.close()

    def _finish(self, *entry):
        self.done.append(entry)
        self.changed.set()

    async def wait_done(self, count, timeout=10.0):
        loop = asyncio.get_running_loop()
        deadline = loop.time() + timeout
        while len(self.done) < count:
            self.changed.clear()
            left = deadline - loop.time()
            if left <= 0:
                return False
            try:
                await asyncio.wait_for(self.changed.wait(), left)
            except asyncio.TimeoutError:
                return False
        return True

    def datagram_received(self, data, addr):
        opcode = struct.unpack_from("!H", data)[0] if len(data) >= 2 else 0
        name = data[2:].split(b"\0", 1)[0].decode("latin-1")
        asyncio.ensure_future(self._serve(opcode, name, addr))

    async def _serve(self, opcode, name, peer):
        loop = asyncio.get_running_loop()
        transport, proto = await loop.create_datagram_endpoint(
            _Transfer, local_addr=("127.0.0.1", 0), family=socket.AF_INET)
        try:
            if opcode == RRQ:
                await self._read(transport, proto, name, peer)
            elif opcode == WRQ:
                await self._write(transport, proto, name, peer)
        finally:
            transport.close()

    async def _next(self, proto, peer):
        try:
            while True:
                data, addr = await asyncio.wait_for(proto.queue.get(), self.interval)
                if addr == peer and len(data) >= 4:
                    return data
        except asyncio.TimeoutError:
            return None

    def _error(self, transport, peer, code, name):
        transport.sendto(struct.pack("!HH", ERROR, code) + b"\0", peer)
        self._finish("error", name, code)

    async def _read(self, transport, proto, name, peer):
        if name not in self.files:
            self._error(transport, peer, 1, name)
            return
        content = self.files[name]
        block = 1
        while True:
            chunk = content[(block - 1) * 512:block * 512]
            packet = struct.pack("!HH", DATA, block) + chunk
            for _ in range(self.retries + 1):
                transport.sendto(packet, peer)
                data = await self._next(proto, peer)
                while data is not None and struct.unpack_from("!HH", data) == (ACK, block - 1):
                    self.duplicate_acks += 1   # RFC 1350: a duplicate ACK is not answered
                    data = await self._next(proto, peer)
                if data is not None:
                    break
            else:
                self._finish("error", name, "timeout")
                return
            op, acked = struct.unpack_from("!HH", data)
            if op != ACK or acked != block:
                self._error(transport, peer, 5 if op == ACK else 4, name)
                return
            if len(chunk) < 512:
                self._finish("read", name, len(content))
                return
            block += 1

    async def _write(self, transport, proto, name, peer):
        content = bytearray()
        block = 0
        ack = struct.pack("!HH", ACK, 0)
        while True:
            for _ in range(self.retries + 1):
                transport.sendto(ack, peer)
                data = await self._next(proto, peer)
                if data is not None:
                    break
            else:
                self._finish("error", name, "timeout")
                return
            op, number = struct.unpack_from("!HH", data)
            if op != DATA:
                self._error(transport, peer, 4, name)
                return
            if number == block:
                continue   # repeated block: acknowledge again
            if number != block + 1:
                self._error(transport, peer, 5, name)
                return
            block = number
            content += data[4:]
            ack = struct.pack("!HH", ACK, block)
            if len(data) - 4 < 512:
                transport.sendto(ack, peer)
                self.files[name] = bytes(content)
                self._finish("write", name, len(content))
                return


class LineClient:
    """SCP client: sends lines, collects received lines."""

    def __init__(self, reader, writer):
        self.reader = reader
        self.writer = writer

    @classmethod
    async def connect(cls, port):
        reader, writer = await asyncio.open_connection("127.0.0.1", port)
        return cls(reader, writer)

    def send(self, *lines):
        self.writer.write("".join(line + "\n" for line in lines).encode("latin-1"))

    async def line(self, timeout=5.0):
        raw = await asyncio.wait_for(self.reader.readline(), timeout)
        if not raw:
            raise ConnectionError("closed")
        return raw.decode("latin-1").rstrip("\n")

    async def expect(self, prefix, timeout=5.0, skip=("NOTIFY mtr",)):
        """Next line that is not skipped; it must start with prefix."""
        while True:
            got = await self.line(timeout)
            if any(got.startswith(s) for s in skip) and not prefix.startswith("NOTIFY mtr"):
                continue
            if not got.startswith(prefix):
                raise AssertionError("expected '%s...', got '%s'" % (prefix, got))
            return got

    async def silent(self, seconds):
        """True when nothing arrives within seconds."""
        try:
            await asyncio.wait_for(self.reader.readline(), seconds)
            return False
        except asyncio.TimeoutError:
            return True

    def close(self):
        self.writer.close()
