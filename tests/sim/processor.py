"""State of the simulated processor: parameter values, status fields, the
scene and snapshot library with its record files, and the logs a test reads."""

import asyncio
import os
import re

import records
import vocabulary as voc
from scp_syntax import atoi, fmt_hex, quote, read_hex


class ValueError_(Exception):
    """A set line the processor refuses; the text is the ERROR reason."""


class Log:
    """Append-only list of texts with a cursor, so a test can wait for the
    next matching entry in order."""

    def __init__(self):
        self.entries = []
        self.cursor = 0
        self.changed = asyncio.Event()

    def add(self, text):
        self.entries.append(text)
        self.changed.set()

    def mark(self):
        self.cursor = len(self.entries)

    def count(self, pattern):
        rx = re.compile(pattern)
        return sum(1 for e in self.entries if rx.search(e))

    async def wait(self, pattern, timeout):
        """First entry at or after the cursor matching pattern; the cursor
        moves past it. None on time-out."""
        rx = re.compile(pattern)
        loop = asyncio.get_running_loop()
        deadline = loop.time() + timeout
        while True:
            for i in range(self.cursor, len(self.entries)):
                if rx.search(self.entries[i]):
                    self.cursor = i + 1
                    return self.entries[i]
            left = deadline - loop.time()
            if left <= 0:
                return None
            self.changed.clear()
            try:
                await asyncio.wait_for(self.changed.wait(), left)
            except asyncio.TimeoutError:
                return None


def wire_value(form, value):
    if form == "int":
        return str(value)
    if form == "hex":
        return fmt_hex(value)
    if form in ("effect", "text"):
        return quote(value)
    return " ".join(str(v) for v in value)   # libindex, color


def cell_key(form, address, x, y):
    """Grouped values share one cell: effect order and colour per x, the
    library index maps per address."""
    if form in ("effect", "color"):
        return (address, x, 0)
    if form == "libindex":
        return (address, 0, 0)
    return (address, x, y)


class Processor:
    def __init__(self, knobs):
        self.knobs = knobs
        self.values = {}          # (address, x, y) -> (form, value)
        self.status = {"runmode": "normal", "error": "0", "fs": "48k",
                       "lockstatus": "unlock", "power1": "on", "power2": "on"}
        self.files = {}           # record files the processor holds
        self.file_checks = {}     # name -> description of the last fetched file, or "bad: ..."
        self.fw_files = {}        # firmware files fetched
        self.current_scene = 0    # 1..20, 0 none
        self.current_snapshot = 0
        self.connections = []
        self.lines = Log()        # every received SCP line, "<conn> <line>"
        self.events = Log()       # transfers, connections and other happenings
        self.meter_sent = {}      # meter address -> NOTIFY mtr lines sent, all connections together
        self.sync_resume = asyncio.Event()   # releases a transfer held by sync-hold-after
        passcode = knobs["passcode"]
        self.values[(voc.PASSCODE, 0, 0)] = ("text", passcode if passcode else voc.NO_PASSCODE)
        if knobs["records"]:
            self.load_records(knobs["records"])

    def load_records(self, folder):
        for name in sorted(os.listdir(folder)):
            if voc.sync_files(name) is None:
                continue
            with open(os.path.join(folder, name), "rb") as f:
                self.accept_file(name, f.read())

    # Values --------------------------------------------------------------

    def parse_set(self, tokens, quoted):
        """(key, form, value) of a set line's operands (tokens from the address on).
        Raises ValueError_ with the reason of a refusal."""
        if len(tokens) < 4:
            raise ValueError_("WrongFormat")
        address = tokens[0]
        x, y = atoi(tokens[1]), atoi(tokens[2])
        if address == voc.IDENTIFY:
            return (address, x, y), "int", atoi(tokens[3])
        forms = voc.forms(address)
        if not forms:
            raise ValueError_("UnknownAddress")
        if address in voc.READ_ONLY_ADDRESSES:
            raise ValueError_("ReadOnly")
        form = forms[0]
        if len(forms) > 1:
            form = "text" if quoted[3] else next(f for f in forms if f != "text")
        ops = tokens[3:]
        if form == "int":
            value = atoi(ops[0])
        elif form == "hex":
            value = read_hex(ops[0])
        elif form == "libindex":
            if len(ops) < 20:
                raise ValueError_("WrongFormat")
            value = [atoi(t) for t in ops[:20]]
        elif form == "color":
            if len(ops) < 3:
                raise ValueError_("WrongFormat")
            value = [atoi(t) for t in ops[:3]]
        else:
            value = ops[0]
            if address == voc.PASSCODE and not (value == voc.NO_PASSCODE or
                                                (len(value) == 4 and value.isdigit())):
                raise ValueError_("WrongValue")
        return cell_key(form, address, x, y), form, value

    def store(self, key, form, value):
        self.values[key] = (form, value)
        if key[0] == voc.IDENTIFY:
            self.events.add("identify %d" % value)
        elif key[0] in (voc.SCENE_NAME, voc.SCENE_LOCK, voc.SNAPSHOT_NAME, voc.SNAPSHOT_LOCK):
            self._refresh_library_record(key[0], key[1])

    def _refresh_library_record(self, address, i):
        """A renamed or (un)locked library entry keeps its record in step."""
        if address in (voc.SCENE_NAME, voc.SCENE_LOCK):
            name = "scene_%d" % (i + 1)
            data = self.files.get(name)
            if data and len(data) > 8:
                self.files[name] = records.reindex_scene(
                    data, data[15], self.value(voc.SCENE_NAME, i), lock=bool(self.value(voc.SCENE_LOCK, i)))
        else:
            name = "snapshot_%d" % (i + 1)
            data = self.files.get(name)
            if data and len(data) > 8:
                snap = records.reindex_snapshot(data[8:], data[15], self.value(voc.SNAPSHOT_NAME, i),
                                                lock=bool(self.value(voc.SNAPSHOT_LOCK, i)))
                self.files[name] = records.snapshot_transfer_record(snap)

    def lookup(self, address, x, y):
        """(key, form, value) for a get; raises ValueError_ for an unknown address."""
        forms = voc.forms(address) or (("int",) if address == voc.IDENTIFY else ())
        if not forms:
            raise ValueError_("UnknownAddress")
        for form in forms:
            key = cell_key(form, address, x, y)
            if key in self.values and self.values[key][0] == form:
                return key, form, self.values[key][1]
        form = forms[0]
        return cell_key(form, address, x, y), form, voc.default_value(address, form)

    def set_line(self, key, form, value):
        """The operands "<address> <x> <y> <value>" of a value line for a cell."""
        return "%s %d %d %s" % (key[0], key[1], key[2], wire_value(form, value))

    def value(self, address, x=0, y=0):
        return self.lookup(address, x, y)[2]

    # Library ---------------------------------------------------------------

    def memory_index(self, library, i):
        address = voc.SCENE_LIB_INDEX if library == "scene" else voc.SNAPSHOT_LIB_INDEX
        return self.value(address)[i] & 0xFF

    def scene_file(self, n):
        """Record of library scene n (1..20) as the processor would upload it."""
        name = "scene_%d" % n
        if name in self.files:
            return self.files[name]
        if self.value(voc.SCENE_FS, n - 1) < 0:
            return records.empty_scene_record()
        return records.scene_record(self.memory_index("scene", n - 1), self.value(voc.SCENE_NAME, n - 1),
                                    bool(self.value(voc.SCENE_LOCK, n - 1)), self.value(voc.SCENE_FS, n - 1))

    def current_snapshot_bytes(self):
        if "snapshot_current" in self.files:
            return self.files["snapshot_current"]
        if "scene_current" in self.files:
            return records.scene_current_snapshot(self.files["scene_current"])
        return records.snapshot_record(records.CURRENT_INDEX)

    def file_for_upload(self, name):
        if name in ("setup", "scene_current"):
            data = self.files.get(name) or (records.setup_record() if name == "setup"
                                            else records.scene_record(records.CURRENT_INDEX))
        elif name == "snapshot_current":
            data = self.current_snapshot_bytes()
        elif name.startswith("scene_"):
            data = self.scene_file(int(name[6:]))
        elif name.startswith("snapshot_"):
            data = self.files.get(name) or records.snapshot_transfer_record()
        else:
            data = self.files.get(name, b"")
        return records.for_upload(name, data)

    def accept_file(self, name, data):
        """Keeps a record file fetched from an editor (or loaded at start),
        checking it and updating the library state it describes."""
        try:
            self.file_checks[name] = records.check_file(name, data)
        except records.RecordError as e:
            self.file_checks[name] = "bad: %s" % e
            self.files[name] = data
            return False
        self.files[name] = data
        if name.startswith("scene_") and name != "scene_current":
            i = int(name[6:]) - 1
            scene = records.parse_scene(data)
            if scene is None:
                self.values[(voc.SCENE_FS, i, 0)] = ("int", -1)
            else:
                self.values[(voc.SCENE_FS, i, 0)] = ("int", scene["fs"])
                self.values[(voc.SCENE_NAME, i, 0)] = ("text", scene["name"])
                self.values[(voc.SCENE_LOCK, i, 0)] = ("int", int(scene["lock"]))
        elif name.startswith("snapshot_") and name != "snapshot_current":
            i = int(name[9:]) - 1
            snap = records.parse_snapshot_transfer(data)
            self.values[(voc.SNAPSHOT_NAME, i, 0)] = ("text", snap["name"] if snap else "")
            self.values[(voc.SNAPSHOT_LOCK, i, 0)] = ("int", int(snap["lock"]) if snap else 0)
        elif name == "scene_current":
            self.files.pop("snapshot_current", None)
        return True

    def store_library(self, library, n):
        """ssupdate_ex: the current scene or snapshot becomes library entry n (1..20)."""
        i = n - 1
        if library == "scene":
            base = self.files.get("scene_current") or records.scene_record(records.CURRENT_INDEX)
            fs = self.value(voc.DEV_FS)
            self.files["scene_%d" % n] = records.reindex_scene(
                base, self.memory_index("scene", i), self.value(voc.SCENE_NAME, i), fs)
            self.values[(voc.SCENE_FS, i, 0)] = ("int", fs)
            self.current_scene = n
        else:
            snap = records.reindex_snapshot(self.current_snapshot_bytes(), self.memory_index("snapshot", i),
                                            self.value(voc.SNAPSHOT_NAME, i))
            self.files["snapshot_%d" % n] = records.snapshot_transfer_record(snap)
            self.current_snapshot = n

    def recall_library(self, library, n):
        """ssrecall_ex: library entry n becomes current; False when the slot is empty."""
        if library == "scene":
            data = self.scene_file(n)
            if len(data) <= 8:
                return False
            self.files["scene_current"] = records.reindex_scene(data, records.CURRENT_INDEX)
            self.files.pop("snapshot_current", None)
            self.current_scene = n
            self.current_snapshot = 0
        else:
            data = self.files.get("snapshot_%d" % n)
            if not data or len(data) <= 8:
                return False
            self.files["snapshot_current"] = records.reindex_snapshot(data[8:], records.CURRENT_INDEX)
            self.current_snapshot = n
        return True

    def clear_snapshots(self):
        for n in range(1, 21):
            self.files.pop("snapshot_%d" % n, None)
            self.values.pop((voc.SNAPSHOT_NAME, n - 1, 0), None)
            self.values.pop((voc.SNAPSHOT_LOCK, n - 1, 0), None)
        self.current_snapshot = 0

    # Connections -------------------------------------------------------

    def broadcast(self, line, exclude=None):
        for conn in list(self.connections):
            if conn is not exclude:
                conn.send(line)
