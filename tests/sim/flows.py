"""Event commands of the simulated processor: authorisation, synchronisation
(TFTP transfers of the record files) and firmware update."""

import asyncio
import zlib

import vocabulary as voc
from scp_syntax import atoi
from tftp_client import TftpClient, TftpError


def _client(conn):
    k = conn.knobs
    return TftpClient(k["bind"], k["tftp-timeout-ms"], k["tftp-retries"], k["tftp-fault"],
                      log=conn.proc.events.add)


def authorize(conn, line, tokens):
    k = conn.knobs
    given = tokens[3] if len(tokens) > 3 else ""
    mode = k["auth"]
    if mode == "none":
        conn.proc.events.add("authorize unanswered")
        return
    if mode == "auto":
        passcode = conn.proc.value(voc.PASSCODE)
        mode = "success" if passcode == voc.NO_PASSCODE or given == passcode else "mismatch"
    conn.proc.events.add("authorize %s" % mode)
    if mode == "success":
        conn.send("OK event Vesk:Authorize Success")
    else:
        reason = {"mismatch": "Mismatch", "full": "Full"}.get(mode, mode)
        conn.send("OKm event Vesk:Authorize Failure %s" % reason)


def start_to_sync(conn, line, tokens):
    conn.proc.events.add("sync start %d" % conn.id)
    conn.send("OK event Vesk:StartToSync")


def end_to_sync(conn, line, tokens):
    conn.proc.events.add("sync end %d" % conn.id)
    conn.send("OK event Vesk:EndToSync")


def trans_sync_data(conn, line, tokens):
    if len(tokens) < 5 or tokens[2] not in ("Ed2Vsk", "Vsk2Ed"):
        conn.send("ERROR event WrongFormat")
        return
    files = voc.sync_files(tokens[3])
    port = atoi(tokens[4])
    if files is None or not 0 < port < 65536:
        conn.send("ERROR event WrongValue")
        return
    conn.spawn(_transfer(conn, tokens[2], tokens[3], port, files))


async def _transfer(conn, direction, scope, port, files):
    k = conn.knobs
    proc = conn.proc
    ack = "OK event Vesk:TransSyncData %s %s %d" % (direction, scope, port)
    files = [f for f in files if f not in k["sync-missing"]] + list(k["sync-extra"])
    if k["sync-order"] == "reverse":
        files.reverse()
    if k["sync-ack"] == "early":
        conn.send(ack)
    client = _client(conn)
    proc.events.add("sync transfer %s %s begin" % (direction, scope))
    for count, name in enumerate(files):
        await _hold(proc, count)
        if count == k["sync-close-after"]:
            proc.events.add("sync transfer closed after %d" % count)
            conn.close()
            return
        try:
            if direction == "Ed2Vsk":
                data = await client.read(conn.peer_host, port, name)
                good = proc.accept_file(name, data)
                proc.events.add("tftp read %s ok size=%d crc=%08X check=%s" % (
                    name, len(data), zlib.crc32(data) & 0xFFFFFFFF,
                    "ok" if good else proc.file_checks[name]))
            else:
                data = proc.file_for_upload(name)
                await client.write(conn.peer_host, port, name, data)
                proc.events.add("tftp write %s ok size=%d" % (name, len(data)))
        except TftpError as e:
            proc.events.add("tftp %s %s error %s" % ("read" if direction == "Ed2Vsk" else "write", name, e))
            proc.events.add("sync transfer %s %s failed" % (direction, scope))
            conn.send("ERROR event TransferFailed")
            return
    await _hold(proc, len(files))
    if k["sync-close-after"] == len(files):
        conn.close()
        return
    proc.events.add("sync transfer %s %s done" % (direction, scope))
    if k["sync-ack"] == "normal":
        conn.send(ack)
    if direction == "Ed2Vsk" and k["notify-others"]:
        proc.broadcast("NOTIFY event Vesk:TransSyncData Ed2Vsk %s" % scope, exclude=conn)


async def _hold(proc, count):
    """Where the sync-hold-after knob stops a transfer: after count files, until sync-resume. A test changes
    values meanwhile, as another client would while the files are in transfer."""
    if count != proc.knobs["sync-hold-after"]:
        return
    proc.sync_resume.clear()
    proc.events.add("sync transfer held after %d" % count)
    await proc.sync_resume.wait()
    proc.events.add("sync transfer resumed")


def start_to_update(conn, line, tokens):
    port = atoi(tokens[2]) if len(tokens) > 2 else 0
    if not 0 < port < 65536:
        conn.send("ERROR event WrongValue")
        return
    conn.send("OK event Vesk:StartToUpdate %d" % port)
    conn.spawn(_firmware(conn, port))


async def _firmware(conn, port):
    k = conn.knobs
    proc = conn.proc
    client = _client(conn)
    names = list(k["fw-files"])
    proc.events.add("fw begin")
    for i, name in enumerate(names):
        try:
            data = await client.read(conn.peer_host, port, name)
        except TftpError as e:
            proc.events.add("fw read %s error %s" % (name, e))
            return
        proc.fw_files[name] = data
        proc.events.add("fw read %s ok size=%d crc=%08X" % (name, len(data), zlib.crc32(data) & 0xFFFFFFFF))
        percent = (i + 1) * 50 // len(names)
        conn.send('NOTIFY event Vesk:UpdateStatus 1 %d %d %d "Receiving %s"' % (i + 1, percent, 100, name))
    if k["fw-stall"]:
        proc.events.add("fw stalled")
        return
    steps = max(k["fw-steps"], 1)
    for s in range(1, steps + 1):
        await asyncio.sleep(k["fw-interval-ms"] / 1000.0)
        overall = 50 + 50 * s // steps if names else 100 * s // steps
        conn.send('NOTIFY event Vesk:UpdateStatus 2 %d %d %d "Updating"' % (s, overall, 100 * s // steps))
    proc.events.add("fw updated")


def end_to_update(conn, line, tokens):
    conn.proc.events.add("fw end")
    conn.send("OK event Vesk:EndToUpdate")


def echo_event(conn, line, tokens):
    """Paste and batch-matrix events: accepted and echoed."""
    conn.proc.events.add("event %s" % line[len("event "):])
    conn.send("%s %s" % (conn.head(line), line))


EVENTS = {
    "Vesk:Authorize": authorize,
    "Vesk:StartToSync": start_to_sync,
    "Vesk:TransSyncData": trans_sync_data,
    "Vesk:EndToSync": end_to_sync,
    "Vesk:StartToUpdate": start_to_update,
    "Vesk:EndToUpdate": end_to_update,
    "Vesk:PasteParamEx": echo_event,
    "Vesk:BatchSetMatrix": echo_event,
}
