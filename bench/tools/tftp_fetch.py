"""Fetches the named files from a TFTP server with the simulator's own client
and prints the seconds it took, so a synchronisation can be set against the
bare transfer of the same bytes. Usage: tftp_fetch.py BIND HOST PORT NAME..."""

import asyncio
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "sim"))
from tftp_client import TftpClient  # noqa: E402


async def main(bind, host, port, names):
    client = TftpClient(bind)
    start = time.monotonic()
    total = 0
    for name in names:
        total += len(await client.read(host, port, name))
    print("%.6f %d" % (time.monotonic() - start, total), flush=True)


if __name__ == "__main__":
    asyncio.run(main(sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]))
