#!/usr/bin/env python3
"""Simulated Vesk processor for the network tests: KSDP discovery answerer,
SCP control server, TFTP client for synchronisation and firmware transfers.

Once listening it prints one line on standard output:
    VESKSIM scp=<port> ksdp=<port> control=<port>
(-1 for a disabled service) and then serves until killed, until the control
command "quit", or, with --stdin, until standard input ends.
See README.md for the knobs and control commands.
"""

import argparse
import asyncio
import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import knobs as knob_table  # noqa: E402
import ksdp  # noqa: E402
from control import Control  # noqa: E402
from processor import Processor  # noqa: E402
from scp_server import ScpConnection  # noqa: E402


class Simulator:
    def __init__(self, knobs):
        self.knobs = knobs
        self.proc = Processor(knobs)
        self.control = Control(self.proc, self)
        self.discovery = None
        self.ports = {"scp": -1, "ksdp": -1, "control": -1}
        self._servers = []
        self._stopped = None

    async def start(self):
        """Opens every enabled service; returns the chosen ports."""
        k = self.knobs
        self._stopped = asyncio.Event()
        if k["scp-port"] >= 0:
            server = await asyncio.start_server(self._scp_client, k["bind"], k["scp-port"])
            self._servers.append(server)
            self.ports["scp"] = server.sockets[0].getsockname()[1]
        if k["ksdp-port"] >= 0:
            transport, self.discovery = await ksdp.start(k, self.proc.events)
            self._servers.append(transport)
            self.ports["ksdp"] = transport.get_extra_info("sockname")[1]
        if k["control-port"] >= 0:
            server = await asyncio.start_server(self._control_client, k["bind"], k["control-port"])
            self._servers.append(server)
            self.ports["control"] = server.sockets[0].getsockname()[1]
        return self.ports

    async def _scp_client(self, reader, writer):
        try:
            await ScpConnection(self.proc, reader, writer).run()
        except asyncio.CancelledError:
            pass   # shutting down

    async def _control_client(self, reader, writer):
        try:
            while True:
                line = await reader.readline()
                if not line:
                    break
                answer = await self.control.execute(line.decode("latin-1"))
                writer.write(answer.encode("latin-1") + b"\n")
                await writer.drain()
        except (ConnectionError, asyncio.CancelledError):
            pass
        finally:
            writer.close()

    async def serve_stdin(self):
        loop = asyncio.get_running_loop()
        reader = asyncio.StreamReader()
        await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(reader), sys.stdin)
        while True:
            line = await reader.readline()
            if not line:
                self.stop()
                return
            answer = await self.control.execute(line.decode("latin-1"))
            print(answer, flush=True)

    def stop(self):
        if self._stopped:
            self._stopped.set()

    async def wait_stopped(self):
        await self._stopped.wait()

    async def close(self):
        for conn in list(self.proc.connections):
            conn.close()
        for server in self._servers:
            server.close()
        await asyncio.sleep(0)


def build_parser():
    parser = argparse.ArgumentParser(description="Simulated Vesk processor for network tests.")
    for name, (kind, default, help_text) in knob_table.KNOBS.items():
        if kind == "bool":
            parser.add_argument("--" + name, nargs="?", const="true", default=None,
                                metavar="BOOL", help="%s (default %s)" % (help_text, default))
        else:
            parser.add_argument("--" + name, default=None, metavar=kind.upper(),
                                help="%s (default %s)" % (help_text, default))
    parser.add_argument("--stdin", action="store_true",
                        help="read control commands from standard input; its end stops the simulator")
    parser.add_argument("--selftest", action="store_true", help="run the self-test and exit")
    return parser


def knobs_from_args(args):
    knobs = knob_table.defaults()
    for name in knob_table.KNOBS:
        value = getattr(args, name.replace("-", "_"))
        if value is not None:
            knobs[name] = knob_table.parse_value(name, value)
    return knobs


async def main_async(knobs, use_stdin):
    sim = Simulator(knobs)
    ports = await sim.start()
    print("VESKSIM scp=%d ksdp=%d control=%d" % (ports["scp"], ports["ksdp"], ports["control"]), flush=True)
    loop = asyncio.get_running_loop()
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, sim.stop)
    stdin_task = None
    if use_stdin:
        # Held here: the loop keeps only a weak reference to a task, and a collected one stops serving stdin.
        stdin_task = asyncio.ensure_future(sim.serve_stdin())
    await sim.wait_stopped()
    if stdin_task is not None:
        stdin_task.cancel()
    await sim.close()


def main(argv=None):
    args = build_parser().parse_args(argv)
    if args.selftest:
        import selftest
        return selftest.run()
    try:
        knobs = knobs_from_args(args)
    except ValueError as e:
        print("vesk_sim: %s" % e, file=sys.stderr)
        return 2
    try:
        asyncio.run(main_async(knobs, args.stdin))
    except OSError as e:
        print("vesk_sim: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
