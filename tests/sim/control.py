"""Control commands of the simulator, one line each, answered with one line
beginning "ok" or "error". Served on the control TCP port and, with --stdin,
on standard input (answers on standard output)."""

import hashlib
import re
import shlex

import knobs as knob_table
import vocabulary as voc
from processor import ValueError_
from scp_syntax import tokenize

HELP = {
    "help": "list the commands",
    "knob NAME VALUE": "change a knob at run time (same names as the options)",
    "send LINE": "send LINE verbatim to every SCP connection",
    "notify TEXT": "send 'NOTIFY TEXT' to every SCP connection",
    "set ADDRESS X Y VALUE...": "change a value as another client would, with NOTIFY set",
    "get ADDRESS X Y": "answer the stored value as it goes on the wire",
    "devstatus FIELD VALUE": "change a status field, with NOTIFY devstatus",
    "alarm HEX": "set the system alarm, with NOTIFY set Vesk:Current/Dev/Alarm",
    "runsts HEX": "set the run status, with NOTIFY set Vesk:Current/Dev/RunSts",
    "other-sync DIRECTION SCOPE": "NOTIFY event Vesk:TransSyncData DIRECTION SCOPE",
    "other-store scene|snapshot N": "store as another client, with NOTIFY ssupdate_ex",
    "other-recall scene|snapshot N": "recall as another client, with NOTIFY ssrecall_ex",
    "other-current scene|snapshot N": "NOTIFY sscurrent_ex",
    "clear-snapshots": "clear the snapshot library, with NOTIFY event Vesk:ClearSnapshotLib",
    "malformed": "send a batch of malformed notices",
    "wait-line REGEX MS": "next received SCP line matching REGEX ('<conn> <line>')",
    "wait-event REGEX MS": "next simulator event matching REGEX",
    "count-lines REGEX": "how many received lines match",
    "count-events REGEX": "how many events match",
    "list-lines REGEX": "received lines after the wait cursor that match, in order, tab separated",
    "sync-resume": "let a transfer held by sync-hold-after go on",
    "meter-sent ADDRESS": "meter lines of ADDRESS sent so far, and 'running' or 'stopped'",
    "mark": "move both wait cursors to the end",
    "file NAME": "size and check of a record file the processor holds",
    "save-file NAME PATH": "write a held record file to PATH",
    "load-file NAME PATH": "hold PATH's bytes as record file NAME",
    "fw-file NAME": "size and MD5 of a fetched firmware file",
    "connections": "number of open SCP connections",
    "close": "close every SCP connection",
    "ksdp-queries": "number of valid discovery queries received",
    "quit": "stop the simulator",
}

MALFORMED = (
    "NOTIFY",
    "NOTIFY set",
    "NOTIFY set Vesk:Current/ChProcIn/Fader/Level",
    "NOTIFY set Vesk:Current/Unknown/Address 0 0 5",
    "NOTIFY mtr",
    "NOTIFY mtr Vesk:Current/ChProcIn/GRMeter level 1 2",
    "NOTIFY devstatus",
    "NOTIFY ssupdate_ex scene 21",
    "NOTIFY ssrecall_ex snapshot zz",
    "NOTIFY event Vesk:UpdateStatus 1 2",
    'NOTIFY set Vesk:Current/ChProc/Name 0 0 "unterminated',
    "NOTIFY set Vesk:Current/ChProcIn/EffctOrder 0 0 \"FE\"",
    "NOTIFY bogus words here",
    "ERROR set UnknownAddress",
    " NOTIFY set Vesk:Current/ChProcIn/Fader/Level 0 0 1",
)


class Control:
    def __init__(self, proc, sim):
        self.proc = proc
        self.sim = sim

    async def execute(self, line):
        line = line.strip()
        if not line:
            return "error empty command"
        word, _, rest = line.partition(" ")
        handler = getattr(self, "c_" + word.replace("-", "_"), None)
        if handler is None:
            return "error unknown command '%s'" % word
        try:
            result = handler(rest)
            if hasattr(result, "__await__"):
                result = await result
            return "ok" if result is None else "ok " + result
        except (ValueError, IndexError, KeyError, OSError, ValueError_) as e:
            return "error %s" % (e or type(e).__name__)

    def _notify(self, line):
        self.proc.broadcast(line)

    def c_help(self, rest):
        return "; ".join(sorted(HELP))

    def c_knob(self, rest):
        name, _, value = rest.partition(" ")
        if name not in knob_table.KNOBS:
            raise ValueError("unknown knob '%s'" % name)
        self.proc.knobs[name] = knob_table.parse_value(name, value)

    def c_send(self, rest):
        self._notify(rest)

    def c_notify(self, rest):
        self._notify("NOTIFY " + rest)

    def c_set(self, rest):
        pairs = tokenize(rest, with_quoted=True)
        key, form, value = self.proc.parse_set([t for t, _ in pairs], [q for _, q in pairs])
        self.proc.store(key, form, value)
        self._notify("NOTIFY set " + self.proc.set_line(key, form, value))

    def c_get(self, rest):
        address, x, y = shlex.split(rest)
        key, form, value = self.proc.lookup(address, int(x), int(y))
        return self.proc.set_line(key, form, value)

    def c_devstatus(self, rest):
        field, value = rest.split(" ", 1)
        if field not in voc.STATUS_FIELDS:
            raise ValueError("unknown field '%s'" % field)
        self.proc.status[field] = value
        self._notify("NOTIFY devstatus %s %s" % (field, value))

    def _hex_value(self, address, rest):
        value = int(rest, 16)
        self.proc.store((address, 0, 0), "hex", value)
        self._notify("NOTIFY set " + self.proc.set_line((address, 0, 0), "hex", value))

    def c_alarm(self, rest):
        self._hex_value(voc.ALARM, rest)

    def c_runsts(self, rest):
        self._hex_value(voc.RUN_STATUS, rest)

    def c_other_sync(self, rest):
        direction, scope = rest.split()
        self._notify("NOTIFY event Vesk:TransSyncData %s %s" % (direction, scope))

    def _library(self, rest):
        library, n = rest.split()
        if library not in ("scene", "snapshot") or not 0 <= int(n) <= 20:
            raise ValueError("expected scene|snapshot 0..20")
        return library, int(n)

    def c_other_store(self, rest):
        library, n = self._library(rest)
        self.proc.store_library(library, n)
        self._notify("NOTIFY ssupdate_ex %s %d" % (library, n))

    def c_other_recall(self, rest):
        library, n = self._library(rest)
        if not self.proc.recall_library(library, n):
            raise ValueError("slot %d is empty" % n)
        self._notify("NOTIFY ssrecall_ex %s %d" % (library, n))

    def c_other_current(self, rest):
        library, n = self._library(rest)
        if library == "scene":
            self.proc.current_scene = n
        else:
            self.proc.current_snapshot = n
        self._notify("NOTIFY sscurrent_ex %s %d" % (library, n))

    def c_clear_snapshots(self, rest):
        self.proc.clear_snapshots()
        self._notify("NOTIFY event Vesk:ClearSnapshotLib")

    def c_malformed(self, rest):
        for line in MALFORMED:
            self._notify(line)

    async def _wait(self, log, rest):
        pattern, _, ms = rest.rpartition(" ")
        found = await log.wait(pattern, int(ms) / 1000.0)
        if found is None:
            raise ValueError("timeout")
        return found

    def c_wait_line(self, rest):
        return self._wait(self.proc.lines, rest)

    def c_wait_event(self, rest):
        return self._wait(self.proc.events, rest)

    def c_count_lines(self, rest):
        return str(self.proc.lines.count(rest))

    def c_count_events(self, rest):
        return str(self.proc.events.count(rest))

    def c_list_lines(self, rest):
        rx = re.compile(rest)
        found = [e for e in self.proc.lines.entries[self.proc.lines.cursor:] if rx.search(e)]
        return "\t".join([str(len(found))] + found)

    def c_sync_resume(self, rest):
        self.proc.sync_resume.set()

    def c_meter_sent(self, rest):
        if rest not in voc.METERS:
            raise ValueError("unknown meter '%s'" % rest)
        running = any(rest in conn.meters for conn in self.proc.connections)
        return "%d %s" % (self.proc.meter_sent.get(rest, 0), "running" if running else "stopped")

    def c_mark(self, rest):
        self.proc.lines.mark()
        self.proc.events.mark()

    def c_file(self, rest):
        if rest not in self.proc.files:
            raise ValueError("no file '%s'" % rest)
        return "size=%d check=%s" % (len(self.proc.files[rest]), self.proc.file_checks.get(rest, "-"))

    def c_save_file(self, rest):
        name, path = rest.split(" ", 1)
        with open(path, "wb") as f:
            f.write(self.proc.files[name])

    def c_load_file(self, rest):
        name, path = rest.split(" ", 1)
        if voc.sync_files(name) is None:
            raise ValueError("not a record file name '%s'" % name)
        with open(path, "rb") as f:
            good = self.proc.accept_file(name, f.read())
        return "check=%s" % ("ok" if good else self.proc.file_checks[name])

    def c_fw_file(self, rest):
        data = self.proc.fw_files[rest]
        return "size=%d md5=%s" % (len(data), hashlib.md5(data).hexdigest())

    def c_connections(self, rest):
        return str(len(self.proc.connections))

    def c_close(self, rest):
        for conn in list(self.proc.connections):
            conn.close()

    def c_ksdp_queries(self, rest):
        return str(self.sim.discovery.queries if self.sim.discovery else 0)

    def c_quit(self, rest):
        self.sim.stop()

