"""SCP server of the simulated processor: one ScpConnection per TCP client,
line framing, handshake answers and the command table."""

import asyncio
import sys

import flows
import vocabulary as voc
from processor import ValueError_
from scp_syntax import atoi, tokenize

MAX_PENDING = 1 << 20   # bytes kept of a line that has not ended yet


class ScpConnection:
    _next_id = 1

    def __init__(self, proc, reader, writer):
        self.proc = proc
        self.knobs = proc.knobs
        self.reader = reader
        self.writer = writer
        self.id = ScpConnection._next_id
        ScpConnection._next_id += 1
        peer = writer.get_extra_info("peername")
        self.peer_host = peer[0] if peer else "127.0.0.1"
        self.answered = set()      # devinfo items answered
        self.keepalive_ms = 0
        self.handshake_done = False
        self.closed = False
        self.meters = {}           # meter address -> task
        self.tasks = set()
        self.last_rx = 0.0
        self.endless = False

    # Output ----------------------------------------------------------------

    def send(self, line):
        # An endless line must stay endless: nothing with a line feed may follow.
        if self.closed or self.endless:
            return
        if self.knobs["verbose"]:
            print("sim %d > %s" % (self.id, line), file=sys.stderr)
        self.writer.write(line.encode("latin-1") + b"\n")

    def spawn(self, coro):
        task = asyncio.ensure_future(coro)
        self.tasks.add(task)
        task.add_done_callback(self.tasks.discard)
        return task

    def close(self):
        if self.closed:
            return
        self.closed = True
        for task in list(self.tasks) + list(self.meters.values()):
            task.cancel()
        self.meters.clear()
        try:
            self.writer.close()
        except Exception:
            pass
        if self in self.proc.connections:
            self.proc.connections.remove(self)
        self.proc.events.add("scp close %d" % self.id)

    # Input -----------------------------------------------------------------

    async def run(self):
        loop = asyncio.get_running_loop()
        self.proc.connections.append(self)
        self.proc.events.add("scp open %d %s" % (self.id, self.peer_host))
        self.last_rx = loop.time()
        self.spawn(self._keepalive_watch())
        pending = b""
        try:
            while not self.closed:
                chunk = await self.reader.read(4096)
                if not chunk:
                    break
                self.last_rx = loop.time()
                pending += chunk
                # Lines end at CR or LF; empty pieces (CR LF) are dropped.
                pieces = pending.replace(b"\r", b"\n").split(b"\n")
                pending = pieces.pop()
                if len(pending) > MAX_PENDING:
                    pending = b""
                for piece in pieces:
                    if piece and not self.closed:
                        await self.handle(piece.decode("latin-1"))
        except (ConnectionError, asyncio.IncompleteReadError):
            pass
        finally:
            self.close()

    async def _keepalive_watch(self):
        loop = asyncio.get_running_loop()
        while not self.closed:
            await asyncio.sleep(0.1)
            if self.knobs["keepalive-enforce"] and self.keepalive_ms > 0 \
                    and loop.time() - self.last_rx > self.keepalive_ms / 1000.0:
                self.proc.events.add("scp keepalive expired %d" % self.id)
                self.close()

    async def handle(self, line):
        self.proc.lines.add("%d %s" % (self.id, line))
        if self.knobs["verbose"]:
            print("sim %d < %s" % (self.id, line), file=sys.stderr)
        k = self.knobs
        if k["close-on"] and k["close-on"].search(line):
            self.close()
            return
        if k["silent-after-handshake"] and self.handshake_done:
            return
        if k["no-reply"] and k["no-reply"].search(line):
            return
        pairs = tokenize(line, with_quoted=True)
        tokens = [t for t, _ in pairs]
        quoted = [q for _, q in pairs]
        if not tokens:
            return
        if k["reply-delay-ms"] > 0:
            await asyncio.sleep(k["reply-delay-ms"] / 1000.0)
        if k["error-reply"] and k["error-reply"].search(line):
            self.send("ERROR %s InjectedError" % tokens[0])
            return
        handler = COMMANDS.get(tokens[0])
        if handler is None:
            self.send("ERROR %s UnknownCommand" % tokens[0])
            return
        handler(self, line, tokens, quoted)

    def head(self, line):
        okm = self.knobs["okm"]
        return "OKm" if okm and okm.search(line) else "OK"

    def _check_handshake(self):
        if not self.handshake_done and len(self.answered) == len(voc.DEVINFO_ITEMS) and self.keepalive_ms:
            self.handshake_done = True
            self.proc.events.add("scp handshake %d" % self.id)
            if self.knobs["endless-line"]:
                self.endless = True
                self.spawn(self._endless_line())

    async def _endless_line(self):
        chunk = b"x" * 4096
        while not self.closed:
            self.writer.write(chunk)
            try:
                await self.writer.drain()
            except ConnectionError:
                return
            await asyncio.sleep(0.005)

    # Commands ----------------------------------------------------------

    def cmd_devinfo(self, line, tokens, quoted):
        if len(tokens) < 2 or tokens[1] not in voc.DEVINFO_ITEMS:
            self.send("ERROR devinfo UnknownItem")
            return
        item = tokens[1]
        missing = self.knobs["handshake-missing"]
        if item in missing or "all" in missing:
            return
        k = self.knobs
        text = {"protocolver": k["protocol-version"], "paramsetver": k["paramset-version"],
                "version": k["version"], "productname": k["product-name"],
                "devicename": k["devinfo-name"] or k["device-name"]}[item]
        self.send('OK devinfo %s "%s"' % (item, text))
        self.answered.add(item)
        self._check_handshake()

    def cmd_scpmode(self, line, tokens, quoted):
        if len(tokens) < 3 or tokens[1] != "keepalive":
            self.send("ERROR scpmode WrongFormat")
            return
        self.keepalive_ms = max(atoi(tokens[2]), 1)
        self.send("OK " + " ".join(tokens))
        self._check_handshake()

    def cmd_devstatus(self, line, tokens, quoted):
        if len(tokens) < 2 or tokens[1] not in self.proc.status:
            self.send("ERROR devstatus UnknownField")
            return
        self.send("OK devstatus %s %s" % (tokens[1], self.proc.status[tokens[1]]))

    def cmd_devmode(self, line, tokens, quoted):
        if len(tokens) < 2:
            self.send("ERROR devmode WrongFormat")
            return
        self.proc.status["runmode"] = tokens[1]
        self.send("%s devmode %s" % (self.head(line), tokens[1]))
        if self.knobs["notify-others"]:
            self.proc.broadcast("NOTIFY devstatus runmode %s" % tokens[1], exclude=self)

    def cmd_set(self, line, tokens, quoted):
        try:
            key, form, value = self.proc.parse_set(tokens[1:], quoted[1:])
        except ValueError_ as e:
            self.send("ERROR set %s" % e)
            return
        self.proc.store(key, form, value)
        operands = self.proc.set_line(key, form, value)
        self.send("%s set %s" % (self.head(line), operands))
        if self.knobs["notify-others"] and key[0] != voc.IDENTIFY:
            self.proc.broadcast("NOTIFY set " + operands, exclude=self)

    def cmd_get(self, line, tokens, quoted):
        if len(tokens) < 4:
            self.send("ERROR get WrongFormat")
            return
        try:
            key, form, value = self.proc.lookup(tokens[1], atoi(tokens[2]), atoi(tokens[3]))
        except ValueError_ as e:
            self.send("ERROR get %s" % e)
            return
        self.send("OK get " + self.proc.set_line(key, form, value))

    def cmd_mtrstart(self, line, tokens, quoted):
        if len(tokens) < 3 or tokens[1] not in voc.METERS:
            self.send("ERROR mtrstart UnknownAddress")
            return
        address, n = tokens[1], atoi(tokens[2])
        old = self.meters.pop(address, None)
        if old:
            old.cancel()
        self.send("OK mtrstart %s %s" % (address, tokens[2]))
        self.meters[address] = self.spawn(self._meter(address, n))

    def cmd_mtrstop(self, line, tokens, quoted):
        if len(tokens) < 2 or tokens[1] not in voc.METERS:
            self.send("ERROR mtrstop UnknownAddress")
            return
        task = self.meters.pop(tokens[1], None)
        if task:
            task.cancel()
        self.send("OK mtrstop %s" % tokens[1])

    async def _meter(self, address, n):
        kind, count = voc.METERS[address]
        count = self.knobs["meter-values"] or count
        loop = asyncio.get_running_loop()
        stop = loop.time() + n if self.knobs["meter-seconds"] and n > 0 else None
        limit = self.knobs["meter-lines"]
        sent = self.proc.meter_sent
        tick = 0
        # Paced by deadline, so that the interval is the rate and not the pause after each line; a stream that
        # fell behind (a busy machine) starts afresh from now rather than catching up in a burst.
        due = loop.time()
        try:
            while not self.closed and (stop is None or loop.time() < stop):
                values = " ".join("%X" % ((tick * 7 + i * 13) % 256) for i in range(count))
                self.send("NOTIFY mtr %s %s %s" % (address, kind, values))
                sent[address] = sent.get(address, 0) + 1
                tick += 1
                if 0 < limit <= tick:
                    break
                due += self.knobs["meter-interval-ms"] / 1000.0
                now = loop.time()
                if due < now:
                    due = now
                await asyncio.sleep(due - now)
        finally:
            if self.meters.get(address) is asyncio.current_task():
                self.meters.pop(address, None)

    def _library_operands(self, tokens, word):
        if len(tokens) < 3 or tokens[1] not in ("scene", "snapshot"):
            self.send("ERROR %s WrongFormat" % word)
            return None
        n = atoi(tokens[2])
        if not 1 <= n <= 20:
            self.send("ERROR %s WrongValue" % word)
            return None
        return tokens[1], n

    def cmd_ssupdate(self, line, tokens, quoted):
        ops = self._library_operands(tokens, "ssupdate_ex")
        if ops is None:
            return
        self.proc.store_library(*ops)
        self.proc.events.add("store %s %d" % ops)
        self.send("%s ssupdate_ex %s %d" % ((self.head(line),) + ops))
        if self.knobs["notify-others"]:
            self.proc.broadcast("NOTIFY ssupdate_ex %s %d" % ops, exclude=self)

    def cmd_ssrecall(self, line, tokens, quoted):
        ops = self._library_operands(tokens, "ssrecall_ex")
        if ops is None:
            return
        if not self.proc.recall_library(*ops):
            self.send("ERROR ssrecall_ex EmptySlot")
            return
        self.proc.events.add("recall %s %d" % ops)
        self.send("%s ssrecall_ex %s %d" % ((self.head(line),) + ops))
        if self.knobs["notify-others"]:
            self.proc.broadcast("NOTIFY ssrecall_ex %s %d" % ops, exclude=self)

    def cmd_sscurrent(self, line, tokens, quoted):
        if len(tokens) < 2 or tokens[1] not in ("scene", "snapshot"):
            self.send("ERROR sscurrent_ex WrongFormat")
            return
        n = self.proc.current_scene if tokens[1] == "scene" else self.proc.current_snapshot
        self.send("OK sscurrent_ex %s %d" % (tokens[1], n))

    def cmd_event(self, line, tokens, quoted):
        if len(tokens) < 2:
            self.send("ERROR event WrongFormat")
            return
        handler = flows.EVENTS.get(tokens[1])
        if handler is None:
            self.send("ERROR event UnknownEvent")
            return
        handler(self, line, tokens)


COMMANDS = {
    "devinfo": ScpConnection.cmd_devinfo,
    "scpmode": ScpConnection.cmd_scpmode,
    "devstatus": ScpConnection.cmd_devstatus,
    "devmode": ScpConnection.cmd_devmode,
    "set": ScpConnection.cmd_set,
    "get": ScpConnection.cmd_get,
    "mtrstart": ScpConnection.cmd_mtrstart,
    "mtrstop": ScpConnection.cmd_mtrstop,
    "ssupdate_ex": ScpConnection.cmd_ssupdate,
    "ssrecall_ex": ScpConnection.cmd_ssrecall,
    "sscurrent_ex": ScpConnection.cmd_sscurrent,
    "event": ScpConnection.cmd_event,
}
