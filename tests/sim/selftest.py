"""Self-test of the simulator: its syntax and record helpers against the
protocol's own examples, then the running simulator against small peers of
its own (SCP client, TFTP server, discovery query), records re-read with
their CRC-32 checks. Run with: python3 vesk_sim.py --selftest"""

import asyncio
import socket
import struct
import sys
import traceback
import zlib

import knobs as knob_table
import ksdp
import records
from minipeers import LineClient, TftpServer
from scp_syntax import atoi, escape, fmt_hex, read_hex, tokenize

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAIL: %s" % what, file=sys.stderr)


def test_syntax():
    cases = [
        ('NOTIFY set Vesk:Current/Dev/Scene/Name 3 0 "Mix \\"A\\""',
         ["NOTIFY", "set", "Vesk:Current/Dev/Scene/Name", "3", "0", 'Mix "A"']),
        ("OK   get  abc ", ["OK", "get", "abc"]),
        (" ", [""]),
        (" OK set", ["", "OK", "set"]),
        ('"ab"cd', ["ab", "cd"]),
        ('set a 0 0 "ab c', ["set", "a", "0", "0", "ab c"]),
        ('""', [""]),
        ('x "', ["x", ""]),
        ('"a\\tb"', ["a\\tb"]),
        ('"a\\nb"', ["a\nb"]),
        ('"ab\\', ["ab\\"]),
        ("", []),
    ]
    for line, tokens in cases:
        check(tokenize(line) == tokens, "tokenize %r gave %r" % (line, tokenize(line)))
    check(escape('a\\b"c\n') == 'a\\\\b\\"c\\n', "escape of the special bytes")
    check(escape("a\rb") == "a\rb", "carriage return is not escaped")
    check(fmt_hex(255) == "000000FF" and fmt_hex(-1) == "FFFFFFFF", "%08X forms")
    check(read_hex("ff") == read_hex("FF") == 255 and read_hex("zz") == 0, "%X reads")
    check(atoi("12ab") == 12 and atoi("ab") == 0 and atoi(" -7") == -7, "atoi reads")
    for text in ("", "plain", 'q"uote', "back\\slash", "multi\nline", "\\n"):
        check(tokenize('set a 0 0 "%s"' % escape(text))[-1] == text, "escape round trip %r" % text)


def test_vocabulary():
    import vocabulary as voc
    from vocabulary_int import INT_ADDRESSES
    numbers = [n for n, _ in INT_ADDRESSES]
    check(len(INT_ADDRESSES) == 147, "147 int-valued parameters")
    check(numbers == sorted(set(numbers)), "int table in strictly ascending address order")
    check(INT_ADDRESSES[0] == (0, "Vesk:Current/MonMtrx/MainMon/Source/Mon/Sel")
          and INT_ADDRESSES[-1] == (198, "Vesk:Current/MonMtrx/MainMon/Source/Sum"), "int table ends")
    check(len(voc.HEX_ADDRESSES) == 4 and len(voc.STRING_ADDRESSES) == 13 and len(voc.READ_ONLY_ADDRESSES) == 7,
          "smaller tables")
    check(all(voc.forms(a) and a not in voc.STRING_ADDRESSES for a in voc.READ_ONLY_ADDRESSES),
          "read-only addresses are int or hex valued")
    check(voc.forms("Vesk:Current/ChProc/Name") == ("text", "int"), "the channel name is in both tables")
    check(voc.sync_files("scene_20") == ["scene_20"] and voc.sync_files("scene_21") is None
          and voc.sync_files("scene_01") is None and len(voc.sync_files("ALL")) == 22, "scopes")


def test_records():
    empty = records.empty_scene_record()
    check(empty == bytes.fromhex("f3f7f0e408000000"), "empty scene record bytes")
    check(records.parse_scene(empty) is None, "empty scene record reads as empty")
    snap = records.snapshot_record(4, "Snap", True, b"abcde")
    scene = records.scene_record(7, "Scene seven", False, 3, b"xyz",
                                 records.snapshot_record(255), [snap])
    parsed = records.parse_scene(scene)
    check(parsed["index"] == 7 and parsed["name"] == "Scene seven" and parsed["fs"] == 3,
          "scene header round trip")
    check(len(parsed["snapshots"]) == 1 and parsed["snapshots"][0]["lock"], "stored snapshot kept")
    check(struct.unpack_from("<I", scene)[0] == zlib.crc32(scene[4:]) & 0xFFFFFFFF, "scene CRC-32")
    moved = records.reindex_scene(scene, 255, "Renamed")
    check(records.parse_scene(moved)["index"] == 255 and records.parse_scene(moved)["name"] == "Renamed",
          "reindexed scene re-reads with a valid CRC")
    bad = bytearray(scene)
    bad[60] ^= 1
    try:
        records.parse_scene(bytes(bad))
        check(False, "a flipped byte is caught by the CRC-32")
    except records.RecordError:
        pass
    for name, data in (("setup", records.setup_record(b"12345")),
                       ("snapshot_3", records.snapshot_transfer_record(snap)),
                       ("snapshot_4", records.snapshot_transfer_record()),
                       ("snapshot_current", records.snapshot_record(255))):
        try:
            records.check_file(name, data)
        except records.RecordError as e:
            check(False, "%s does not check: %s" % (name, e))
    transfer = records.for_upload("snapshot_current", records.snapshot_record(255))
    check(records.parse_snapshot_transfer(transfer)["index"] == 255, "uploaded current snapshot has its two words")


def query(service=b"_kpa-scp", payload=b""):
    rest = bytes([0, 4]) + socket.inet_aton("127.0.0.1") + b"\0" * 12 + b"\0" * 6 \
        + bytes([len(service)]) + service + struct.pack("!H", len(payload)) + payload
    return b"KSDP" + struct.pack("!H", len(rest)) + rest


def test_datagrams():
    q = query(b"x")
    check(len(q) == 34 and ksdp.parse(q)[4] == b"x", "34-byte query with N=1 accepted")
    for bad, what in ((q[:33], "33 bytes"), (q[:4] + struct.pack("!H", 27) + q[6:], "L=27"),
                      (q + b"\0" * 1300, None)):
        if what is None:
            check(ksdp.parse(bad)[4] == b"x", "extra bytes after L+6 ignored")
            continue
        try:
            ksdp.parse(bad)
            check(False, "%s rejected" % what)
        except ksdp.DatagramError:
            pass
    k = knob_table.defaults()
    flags, family, address, _, name, body = ksdp.parse(ksdp.answer(k))
    check(flags & 0x80 and family == 4 and address == socket.inet_aton("127.0.0.1"), "answer header")
    check(name == b"_kpa-scp" and body == b"\x06Norval\x04Vesk\x08Vesk Sim\x03sim", "answer payload")
    for fault in ("bad-magic", "short", "zero-name", "length-mismatch", "long-length",
                  "oversized-payload", "oversized"):
        k["ksdp-fault"] = fault
        data = ksdp.answer(k)
        try:
            ksdp.parse(data)
            check(fault == "oversized" and len(data) > ksdp.MAX_DATAGRAM, "fault %s is rejected" % fault)
        except ksdp.DatagramError:
            pass
    k["ksdp-fault"] = "truncated-payload"
    check(ksdp.parse(ksdp.answer(k))[5][0] > len(ksdp.parse(ksdp.answer(k))[5]) - 1,
          "truncated payload's first length exceeds the rest")


def editor_files():
    snap = records.snapshot_record(1, "S", False, b"snapdata")
    files = {"setup": records.setup_record(b"setup-data" * 200),
             "scene_current": records.scene_record(255, "Current", False, 1, b"now",
                                                   records.snapshot_record(255), [snap]),
             "snapshot_current": records.snapshot_record(255, "", False, b"cur")}
    for k in range(1, 21):
        files["scene_%d" % k] = records.scene_record(k - 1, "Scene %d" % k, k == 2, 0, b"s%d" % k) \
            if k <= 3 else records.empty_scene_record()
    return files


async def handshake(client):
    client.send("devinfo protocolver", "devinfo paramsetver", "devinfo version",
                "devinfo productname", "devinfo devicename", "scpmode keepalive 10000")
    for item in ("protocolver", "paramsetver", "version", "productname", "devicename"):
        await client.expect('OK devinfo %s "' % item)
    await client.expect("OK scpmode keepalive 10000")


async def live(sim):
    import vocabulary as voc
    k = sim.knobs
    port = sim.ports["scp"]
    a = await LineClient.connect(port)
    b = await LineClient.connect(port)
    await handshake(a)
    await handshake(b)

    a.send("devstatus runmode", "devstatus error")
    await a.expect("OK devstatus runmode normal")
    await a.expect("OK devstatus error 0")
    values = [
        ("set Vesk:Current/ChProcIn/Fader/Level 2 0 -120", "Vesk:Current/ChProcIn/Fader/Level 2 0 -120"),
        ("set Vesk:Current/Dev/UserAssign/Func 1 0 1a", "Vesk:Current/Dev/UserAssign/Func 1 0 0000001A"),
        ('set Vesk:Current/ChProcIn/EffctOrder 3 0 "FECIV"', 'Vesk:Current/ChProcIn/EffctOrder 3 0 "FECIV"'),
        ("set Vesk:Current/Dev/Snapshot/LibIndex 0 0 " + " ".join(map(str, range(19, -1, -1))),
         "Vesk:Current/Dev/Snapshot/LibIndex 0 0 " + " ".join(map(str, range(19, -1, -1)))),
        ("set Vesk:Current/Dev/UserAssign/Color 5 0 10 20 30", "Vesk:Current/Dev/UserAssign/Color 5 0 10 20 30"),
        ('set Vesk:Current/ChProc/Name 1 0 "a\\\\b \\"c\\"\\n"', 'Vesk:Current/ChProc/Name 1 0 "a\\\\b \\"c\\"\\n"'),
        ('set Vesk:Current/Dev/Scene/Name 4 0 "Mix \\"A\\""', 'Vesk:Current/Dev/Scene/Name 4 0 "Mix \\"A\\""'),
        ('set Vesk:Current/Dev/Passcode 0 0 "    "', 'Vesk:Current/Dev/Passcode 0 0 "    "'),
    ]
    for line, operands in values:
        a.send(line)
        await a.expect("OK set " + operands)
        await b.expect("NOTIFY set " + operands)
        a.send("get " + " ".join(operands.split(" ")[:3]))
        await a.expect("OK get " + operands)
    a.send("get Vesk:Current/ChProc/Name 7 0", "set Vesk:Current/ChProc/Name 7 0 3", "get Vesk:Current/ChProc/Name 7 0")
    await a.expect('OK get Vesk:Current/ChProc/Name 7 0 ""')
    await a.expect("OK set Vesk:Current/ChProc/Name 7 0 3")
    await a.expect("OK get Vesk:Current/ChProc/Name 7 0 3")
    await b.expect("NOTIFY set Vesk:Current/ChProc/Name 7 0 3")
    a.send("set Vesk:Current/Dev/Alarm 0 0 1", "set No/Such/Address 0 0 1", "get Vesk:Current/Nope 0 0",
           "frobnicate", 'set Vesk:Current/Dev/Passcode 0 0 "12a4"')
    for reason in ("set ReadOnly", "set UnknownAddress", "get UnknownAddress", "frobnicate UnknownCommand",
                   "set WrongValue"):
        await a.expect("ERROR " + reason)
    a.send("set IO:Event/Dev/Identify 0 0 1", "set IO:Event/Dev/Identify 0 0 0")
    await a.expect("OK set IO:Event/Dev/Identify 0 0 1")
    await a.expect("OK set IO:Event/Dev/Identify 0 0 0")
    check(sim.proc.events.count("^identify 1$") == 1, "identify recorded")

    # Authorisation.
    a.send('set Vesk:Current/Dev/Passcode 0 0 "4321"')
    await a.expect('OK set Vesk:Current/Dev/Passcode 0 0 "4321"')
    await b.expect("NOTIFY set Vesk:Current/Dev/Passcode")
    for passcode, mode, answer in (("4321", "auto", "OK event Vesk:Authorize Success"),
                                   ("1111", "auto", "OKm event Vesk:Authorize Failure Mismatch"),
                                   ("4321", "full", "OKm event Vesk:Authorize Failure Full"),
                                   ("4321", "Busy", "OKm event Vesk:Authorize Failure Busy")):
        k["auth"] = mode
        a.send('event Vesk:Authorize 1 "%s"' % passcode)
        await a.expect(answer)
    k["auth"] = "auto"

    # Synchronisation editor to processor, everything.
    tftp = await TftpServer(editor_files()).start()
    a.send("event Vesk:StartToSync")
    await a.expect("OK event Vesk:StartToSync")
    a.send("event Vesk:TransSyncData Ed2Vsk ALL %d" % tftp.port)
    await a.expect("OK event Vesk:TransSyncData Ed2Vsk ALL %d" % tftp.port, timeout=20)
    await b.expect("NOTIFY event Vesk:TransSyncData Ed2Vsk ALL")
    check([d[1] for d in tftp.done] == voc.sync_files("ALL"), "ALL fetched in the editor's order")
    check(all(not c.startswith("bad") for c in sim.proc.file_checks.values()), "fetched records check")
    check(sim.proc.value(voc.SCENE_FS, 2) == 0 and sim.proc.value(voc.SCENE_FS, 3) == -1,
          "library slots follow the fetched scenes")
    check(sim.proc.value(voc.SCENE_LOCK, 1) == 1, "scene lock taken from the record")
    a.send("event Vesk:EndToSync")
    await a.expect("OK event Vesk:EndToSync")

    # Processor to editor: the records come back and re-read with their CRCs.
    up = await TftpServer().start()
    a.send("event Vesk:TransSyncData Vsk2Ed ALL %d" % up.port)
    await a.expect("OK event Vesk:TransSyncData Vsk2Ed ALL", timeout=20)
    check(sorted(up.files) == sorted(voc.sync_files("ALL")), "ALL uploaded")
    for name, data in up.files.items():
        check(data == tftp.files[name], "%s uploaded as fetched" % name)
        records.check_file(name, data)
    a.send("event Vesk:TransSyncData Vsk2Ed snapshot_current %d" % up.port)
    await a.expect("OK event Vesk:TransSyncData Vsk2Ed snapshot_current")
    check(records.parse_snapshot_transfer(up.files["snapshot_current"])["index"] == 255,
          "snapshot_current uploaded behind its two words")

    # Store and recall: the stored scene takes the memory index of its slot.
    a.send("set Vesk:Current/Dev/Scene/LibIndex 0 0 " + " ".join(str((i + 5) % 20) for i in range(20)))
    await a.expect("OK set Vesk:Current/Dev/Scene/LibIndex")
    a.send("ssupdate_ex scene 6", "sscurrent_ex scene")
    await a.expect("OK ssupdate_ex scene 6")
    await a.expect("OK sscurrent_ex scene 6")
    await b.expect("NOTIFY set Vesk:Current/Dev/Scene/LibIndex")
    await b.expect("NOTIFY ssupdate_ex scene 6")
    a.send("event Vesk:TransSyncData Vsk2Ed scene_6 %d" % up.port)
    await a.expect("OK event Vesk:TransSyncData Vsk2Ed scene_6")
    check(records.parse_scene(up.files["scene_6"])["index"] == 10, "stored scene carries memory index 10")
    a.send('set Vesk:Current/Dev/Scene/Name 1 0 "Renamed"', "set Vesk:Current/Dev/Scene/Lock 1 0 0")
    await a.expect("OK set Vesk:Current/Dev/Scene/Name")
    await a.expect("OK set Vesk:Current/Dev/Scene/Lock")
    for _ in range(2):
        await b.expect("NOTIFY set Vesk:Current/Dev/Scene/")
    a.send("event Vesk:TransSyncData Vsk2Ed scene_2 %d" % up.port)
    await a.expect("OK event Vesk:TransSyncData Vsk2Ed scene_2")
    renamed = records.parse_scene(up.files["scene_2"])
    check(renamed["name"] == "Renamed" and not renamed["lock"] and renamed["index"] == 1,
          "renamed and unlocked scene uploaded with a valid CRC")
    a.send("ssrecall_ex scene 2", "ssrecall_ex scene 9", "ssupdate_ex snapshot 21")
    await a.expect("OK ssrecall_ex scene 2")
    await a.expect("ERROR ssrecall_ex EmptySlot")
    await a.expect("ERROR ssupdate_ex WrongValue")
    await b.expect("NOTIFY ssrecall_ex scene 2")
    check(records.parse_scene(sim.proc.files["scene_current"])["name"] == "Renamed", "recall makes scene 2 current")
    k["okm"] = __import__("re").compile("^ss")
    a.send("ssupdate_ex snapshot 1")
    await a.expect("OKm ssupdate_ex snapshot 1")
    k["okm"] = None

    # Meters.
    k["meter-interval-ms"] = 20
    a.send("mtrstart Vesk:Current/ChProcIn/GRMeter 30")
    await a.expect("OK mtrstart Vesk:Current/ChProcIn/GRMeter 30")
    meter = await a.expect("NOTIFY mtr Vesk:Current/ChProcIn/GRMeter gr ")
    check(len(meter.split()) == 4 + 8, "eight gain-reduction values")
    a.send("mtrstop Vesk:Current/ChProcIn/GRMeter")
    while not (await a.line()).startswith("OK mtrstop"):
        pass
    check(await a.silent(0.15), "meter stream stops")
    k["meter-interval-ms"] = 1
    k["meter-lines"] = 40
    a.send("mtrstart Vesk:Current/ChProcIn/ChMeter 30")
    await a.expect("OK mtrstart Vesk:Current/ChProcIn/ChMeter 30")
    ticks = []
    for _ in range(40):
        values = (await a.expect("NOTIFY mtr Vesk:Current/ChProcIn/ChMeter level ")).split()[4:]
        ticks.append(int(values[0], 16) * 183 % 256)   # 183 is 7's inverse modulo 256
    check(ticks == list(range(40)), "meter lines counted from 0")
    check(await a.silent(0.15), "meter stream stops after meter-lines lines")
    check(await sim.control.execute("meter-sent Vesk:Current/ChProcIn/ChMeter") == "ok 40 stopped",
          "meter lines sent")
    check((await sim.control.execute("meter-sent Vesk:Nope")).startswith("error"), "meter-sent of no meter")
    k["meter-lines"] = 0

    # Firmware update.
    fw = await TftpServer({"updater_contents.xml": b"<Vesk/>" * 200}).start()
    k["fw-interval-ms"] = 10
    a.send("event Vesk:StartToUpdate %d" % fw.port)
    await a.expect("OK event Vesk:StartToUpdate %d" % fw.port)
    percent = 0
    while percent < 100:
        status = await a.expect("NOTIFY event Vesk:UpdateStatus ")
        new = int(status.split()[5])
        check(new >= percent, "update status does not fall")
        percent = new
    a.send("event Vesk:EndToUpdate")
    await a.expect("OK event Vesk:EndToUpdate")
    check(sim.proc.fw_files["updater_contents.xml"] == fw.files["updater_contents.xml"], "firmware file fetched")

    # Transfer faults.
    k["tftp-fault"] = "dup-ack"
    a.send("event Vesk:TransSyncData Ed2Vsk setup %d" % tftp.port)
    await a.expect("OK event Vesk:TransSyncData Ed2Vsk setup")
    check(tftp.duplicate_acks > 0, "duplicate ACKs reached the server")
    k["tftp-fault"] = "none"
    k["sync-extra"] = ["scene_99"]
    a.send("event Vesk:TransSyncData Ed2Vsk setup %d" % tftp.port)
    await a.expect("ERROR event TransferFailed", timeout=10)
    check(tftp.done[-1][0] == "error" and tftp.done[-1][1] == "scene_99", "extra file refused by the server")
    k["sync-extra"] = []
    k["sync-ack"] = "never"
    a.send("event Vesk:TransSyncData Ed2Vsk setup %d" % tftp.port, "devstatus error")
    await a.expect("OK devstatus error")
    check(await sim.proc.events.wait("sync transfer Ed2Vsk setup done", 5), "transfer done without answer")
    check(await a.silent(0.2), "TransSyncData left unanswered")
    k["sync-ack"] = "normal"
    k["tftp-fault"], k["tftp-timeout-ms"], k["tftp-retries"] = "never-ack", 100, 2
    slow = TftpServer(editor_files(), retries=2, interval=0.1)
    await slow.start()
    a.send("event Vesk:TransSyncData Ed2Vsk setup %d" % slow.port)
    await a.expect("ERROR event TransferFailed", timeout=10)
    check(slow.done and slow.done[-1][2] == "timeout", "server gives up when never acknowledged")
    k["tftp-fault"], k["tftp-timeout-ms"], k["tftp-retries"] = "none", 1000, 5
    k["sync-order"] = "reverse"
    before = len(tftp.done)
    a.send("event Vesk:TransSyncData Ed2Vsk current_setup %d" % tftp.port)
    await a.expect("OK event Vesk:TransSyncData Ed2Vsk current_setup")
    check([d[1] for d in tftp.done[before:]] == ["scene_current", "setup"], "files fetched out of order")
    k["sync-order"] = "forward"
    # A held transfer: one file, then nothing until sync-resume; the connection answers meanwhile.
    k["sync-hold-after"] = 1
    before = len(tftp.done)
    a.send("event Vesk:TransSyncData Ed2Vsk current_setup %d" % tftp.port)
    check(await sim.proc.events.wait("sync transfer held after 1", 5), "transfer held")
    a.send("devstatus error")
    await a.expect("OK devstatus error")
    check([d[1] for d in tftp.done[before:]] == ["setup"], "one file fetched before the hold")
    check(await sim.control.execute("sync-resume") == "ok", "sync-resume")
    await a.expect("OK event Vesk:TransSyncData Ed2Vsk current_setup")
    check([d[1] for d in tftp.done[before:]] == ["setup", "scene_current"], "the rest after the resume")
    k["sync-hold-after"] = -1
    for server in (tftp, up, fw, slow):
        server.close()

    # Control commands act as another client.
    answer = await sim.control.execute('set Vesk:Current/ChProc/Name 0 0 "Other"')
    check(answer == "ok", "control set")
    await a.expect('NOTIFY set Vesk:Current/ChProc/Name 0 0 "Other"')
    await sim.control.execute("alarm 10")
    await a.expect("NOTIFY set Vesk:Current/Dev/Alarm 0 0 00000010")
    await sim.control.execute("other-sync Ed2Vsk scene_3")
    await a.expect("NOTIFY event Vesk:TransSyncData Ed2Vsk scene_3")
    check((await sim.control.execute("wait-line EndToUpdate 10")).startswith("ok 1 event Vesk:EndToUpdate"),
          "wait-line finds a received line")
    check((await sim.control.execute("wait-line nothing-like-this 10")) == "error timeout", "wait-line times out")
    await sim.control.execute("mark")
    a.send("get Vesk:Current/ChProcIn/Fader/Level 2 0", "devstatus error")
    await a.expect("OK get Vesk:Current/ChProcIn/Fader/Level 2 0")
    await a.expect("OK devstatus error")
    listed = (await sim.control.execute("list-lines get|devstatus")).split("\t")
    check([e.split(" ", 1)[-1] for e in listed] == ["2", "get Vesk:Current/ChProcIn/Fader/Level 2 0",
                                                   "devstatus error"], "list-lines in order")
    a.close()
    b.close()


async def live_faults(sim):
    import re
    k = sim.knobs
    port = sim.ports["scp"]

    k["handshake-missing"] = ["devicename"]
    c = await LineClient.connect(port)
    c.send("devinfo devicename", "devinfo version")
    await c.expect('OK devinfo version "')
    c.close()
    k["handshake-missing"] = []

    k["silent-after-handshake"] = True
    c = await LineClient.connect(port)
    await handshake(c)
    c.send("devstatus runmode")
    check(await c.silent(0.2), "silent after the handshake")
    c.close()
    k["silent-after-handshake"] = False

    k["close-on"] = re.compile("StartToSync")
    c = await LineClient.connect(port)
    c.send("event Vesk:StartToSync")
    check(await c.reader.read() == b"", "connection closed on the matching line")
    c.close()
    k["close-on"] = None

    k["error-reply"], k["no-reply"] = re.compile("Fader"), re.compile("Trim")
    c = await LineClient.connect(port)
    c.send("get Vesk:Current/ChProcIn/Fader/Level 0 0", "get Vesk:Current/ChProcIn/Trim/Level 0 0",
           "devstatus error")
    await c.expect("ERROR get")
    await c.expect("OK devstatus error")
    c.close()
    k["error-reply"] = k["no-reply"] = None

    k["endless-line"] = True
    c = await LineClient.connect(port)
    await handshake(c)
    c.send("devstatus runmode")
    data = b""
    while len(data) < 100000:
        data += await asyncio.wait_for(c.reader.read(65536), 5)
    check(b"\n" not in data and b"\r" not in data, "endless line has no terminator")
    c.close()
    k["endless-line"] = False

    k["sync-close-after"] = 1
    tftp = await TftpServer(editor_files()).start()
    c = await LineClient.connect(port)
    c.send("event Vesk:TransSyncData Ed2Vsk current_setup %d" % tftp.port)
    check(await asyncio.wait_for(c.reader.read(), 5) == b"", "closed during the synchronisation")
    check([d[1] for d in tftp.done] == ["setup"], "one file fetched before the close")
    c.close()
    tftp.close()
    k["sync-close-after"] = -1

    k["keepalive-enforce"] = True
    c = await LineClient.connect(port)
    c.send("scpmode keepalive 100")
    await c.expect("OK scpmode keepalive 100")
    check(await asyncio.wait_for(c.reader.read(), 5) == b"", "silent client dropped after its keepalive")
    c.close()
    k["keepalive-enforce"] = False


async def live_discovery(sim):
    k = sim.knobs
    loop = asyncio.get_running_loop()
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", 0))
    sock.setblocking(False)
    target = ("127.0.0.1", sim.ports["ksdp"])

    async def ask(datagram):
        sock.sendto(datagram, target)
        try:
            return await asyncio.wait_for(loop.sock_recv(sock, 2048), 0.5)
        except asyncio.TimeoutError:
            return None

    reply = await ask(query())
    check(reply is not None and ksdp.parse(reply)[5].startswith(b"\x06Norval\x04Vesk"), "discovery answer")
    k["device-name"] = "Renamed"
    reply = await ask(query())
    check(reply is not None and b"Renamed" in ksdp.parse(reply)[5], "renamed device answers with its new name")
    check(await ask(query(b"_other")) is None, "other service not answered")
    check(await ask(query()[:33]) is None, "malformed query not answered")
    answer_flagged = bytearray(query())
    answer_flagged[6] = 0x80
    check(await ask(bytes(answer_flagged)) is None, "answers are not answered")
    k["ksdp-silent"] = True
    check(await ask(query()) is None, "silent knob")
    k["ksdp-silent"] = False
    sock.close()


async def process_interface():
    """The way a test drives it: a subprocess, its first stdout line, stdin commands."""
    import os
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "vesk_sim.py")
    proc = await asyncio.create_subprocess_exec(
        sys.executable, script, "--scp-port", "0", "--control-port", "-1", "--stdin", "--device-name", "Stage A",
        stdin=asyncio.subprocess.PIPE, stdout=asyncio.subprocess.PIPE)
    try:
        first = (await asyncio.wait_for(proc.stdout.readline(), 10)).decode().split()
        check(first[0] == "VESKSIM" and first[3] == "control=-1", "first line %r" % first)
        port = int(first[1].split("=")[1])
        c = await LineClient.connect(port)
        c.send("devinfo devicename")
        await c.expect('OK devinfo devicename "Stage A"')
        proc.stdin.write(b"connections\nknob device-name Stage B\nbogus\n")
        answers = [(await asyncio.wait_for(proc.stdout.readline(), 5)).decode().strip() for _ in range(3)]
        check(answers[0] == "ok 1" and answers[1] == "ok" and answers[2].startswith("error"),
              "stdin answers %r" % answers)
        c.send("devinfo devicename")
        await c.expect('OK devinfo devicename "Stage B"')
        c.close()
        proc.stdin.close()
        check(await asyncio.wait_for(proc.wait(), 10) == 0, "end of stdin stops the simulator")
    finally:
        if proc.returncode is None:
            proc.kill()
            await proc.wait()


async def run_async():
    import vesk_sim
    k = knob_table.defaults()
    k.update({"scp-port": 0, "ksdp-port": 0, "control-port": 0})
    sim = vesk_sim.Simulator(k)
    await sim.start()
    try:
        for step in (live, live_faults, live_discovery):
            try:
                await step(sim)
            except Exception:
                FAILURES.append(step.__name__)
                traceback.print_exc()
    finally:
        await sim.close()
    try:
        await process_interface()
    except Exception:
        FAILURES.append("process_interface")
        traceback.print_exc()


def run():
    for step in (test_syntax, test_vocabulary, test_records, test_datagrams):
        try:
            step()
        except Exception:
            FAILURES.append(step.__name__)
            traceback.print_exc()
    asyncio.run(run_async())
    if FAILURES:
        print("selftest: %d failure(s)" % len(FAILURES), file=sys.stderr)
        return 1
    print("selftest: ok")
    return 0
