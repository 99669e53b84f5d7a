"""Knobs of the simulator: one table gives each knob's type, default and help.
The same names serve as command-line options (--name value) and as the
control command "knob <name> <value>" at run time."""

import re

# name: (type, default, help). Types: str, int, bool, regex, list (comma separated).
KNOBS = {
    # Addresses and ports.
    "bind": ("str", "127.0.0.1", "IPv4 address the SCP, control and TFTP sockets bind to"),
    "scp-port": ("int", 49280, "SCP TCP port; 0 picks a free one; -1 disables SCP"),
    "ksdp-port": ("int", -1, "KSDP UDP port (54330 in the field); 0 picks a free one; -1 disables discovery"),
    "ksdp-bind": ("str", "", "address the KSDP socket binds to (default: bind); 0.0.0.0 to hear broadcasts"),
    "control-port": ("int", 0, "control TCP port on bind; 0 picks a free one; -1 disables"),
    # Discovery answer.
    "advertise": ("str", "", "IPv4 address put into the discovery answer (default: bind)"),
    "mac": ("str", "02:00:5e:00:53:01", "MAC address put into the discovery answer"),
    "service": ("str", "_kpa-scp", "service name answered"),
    "maker": ("str", "Norval", "first text of the answer payload"),
    "model": ("str", "Vesk", "second text of the answer payload"),
    "device-name": ("str", "Vesk Sim", "third text of the answer payload"),
    "fourth": ("str", "sim", "fourth text of the answer payload"),
    "ksdp-status": ("int", 0, "service status bits 0-3 of the answer"),
    "ksdp-silent": ("bool", False, "receive queries but answer none"),
    "ksdp-extra-units": ("int", 0, "other units answering each query too (same maker and model, MACs "
                         "02:00:5e:01:xx:xx, addresses .100 up in the advertised /24; they serve nothing)"),
    "ksdp-fault": ("str", "none", "malformed answer: none, bad-magic, short, zero-name, "
                   "length-mismatch, long-length, oversized-payload, oversized, truncated-payload"),
    # Handshake.
    "protocol-version": ("str", "1.0.0", "answer to devinfo protocolver"),
    "paramset-version": ("str", "1.0.0", "answer to devinfo paramsetver"),
    "version": ("str", "1.00", "answer to devinfo version (firmware)"),
    "product-name": ("str", "Vesk", "answer to devinfo productname"),
    "devinfo-name": ("str", "", "answer to devinfo devicename (default: device-name)"),
    "handshake-missing": ("list", [], "devinfo items left unanswered (protocolver, ..., or all)"),
    "silent-after-handshake": ("bool", False, "answer nothing once the handshake is complete"),
    "endless-line": ("bool", False, "after the handshake, send text without any LF that never ends"),
    "keepalive-enforce": ("bool", False, "close a connection silent for the keepalive asked by scpmode"),
    # Replies.
    "reply-delay-ms": ("int", 0, "delay before every reply"),
    "no-reply": ("regex", None, "received lines matching this get no reply"),
    "error-reply": ("regex", None, "received lines matching this get an ERROR reply"),
    "okm": ("regex", None, "replies to received lines matching this use the OKm head"),
    "close-on": ("regex", None, "close the connection when a received line matches"),
    "notify-others": ("bool", True, "send NOTIFY of a change to the other connections"),
    # Authorisation.
    "passcode": ("str", "", "processor passcode (four digits; empty: none)"),
    "auth": ("str", "auto", "authorisation answer: auto (check passcode), success, mismatch, "
             "full, none (no answer), or any other word as failure reason"),
    # Synchronisation.
    "sync-ack": ("str", "normal", "TransSyncData answer: normal, never, early (before the transfers)"),
    "sync-missing": ("list", [], "files of a scope not transferred"),
    "sync-extra": ("list", [], "files transferred beyond the scope"),
    "sync-order": ("str", "forward", "transfer order: forward or reverse"),
    "sync-close-after": ("int", -1, "close the connection after this many files of a transfer (-1 never)"),
    "sync-hold-after": ("int", -1, "hold a transfer after this many files (before the answer when it equals "
                        "the file count) until the control command sync-resume (-1 never)"),
    "records": ("str", "", "directory whose files (setup, scene_current, ...) the processor starts with"),
    # TFTP.
    "tftp-fault": ("str", "none", "TFTP client fault (see tftp_client.py): none, never-ack, late-ack:MS, "
                   "dup-ack, wrong-ack, stop-ack:N, dup-data, late-data:MS, never-data, foreign-port"),
    "tftp-timeout-ms": ("int", 1000, "TFTP client retransmission interval"),
    "tftp-retries": ("int", 5, "TFTP client retransmissions before it gives up"),
    # Meters.
    "meter-interval-ms": ("int", 100, "interval of NOTIFY mtr lines"),
    "meter-values": ("int", 0, "values per meter line (0: 32 for output levels, 8 for the others)"),
    "meter-seconds": ("bool", True, "a meter stream stops n seconds after mtrstart <address> <n>"),
    "meter-lines": ("int", 0, "a meter stream stops after this many lines (0: no limit)"),
    # Firmware update.
    "fw-files": ("list", ["updater_contents.xml"], "files fetched at Vesk:StartToUpdate"),
    "fw-steps": ("int", 5, "UpdateStatus notices after the transfer (the last one at 100)"),
    "fw-interval-ms": ("int", 50, "interval of UpdateStatus notices"),
    "fw-stall": ("bool", False, "send no UpdateStatus notice after the transfer"),
    # Diagnostics.
    "verbose": ("bool", False, "log every line to stderr"),
}


def parse_value(name, text):
    kind = KNOBS[name][0]
    if kind == "int":
        return int(text, 0)
    if kind == "bool":
        low = text.lower()
        if low in ("1", "true", "yes", "on"):
            return True
        if low in ("0", "false", "no", "off"):
            return False
        raise ValueError("'%s' is not a boolean" % text)
    if kind == "regex":
        return re.compile(text) if text else None
    if kind == "list":
        return [item for item in text.split(",") if item]
    return text


def defaults():
    return {name: (list(spec[1]) if isinstance(spec[1], list) else spec[1])
            for name, spec in KNOBS.items()}
