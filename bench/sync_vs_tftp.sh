#!/usr/bin/env bash
# Benchmark, not a CI test: a full editor-to-processor synchronisation (the
# whole library, 22 records) against the simulator, set against the bare TFTP
# fetch of the same files by the same client, in a network namespace of its
# own. The synchronisation should take at most 1.5 times the bare fetch.
# Needs root (unshare); installs what is missing with scripts/deps.sh.
# Usage: bench/sync_vs_tftp.sh [rounds]   (VESK_BUILD_DIR: build folder)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-5}"
build="${VESK_BUILD_DIR:-$root/build/bench}"

if [[ -z "${SYNC_BENCH_IN_NS:-}" ]]; then
  "$root/scripts/deps.sh"
  # The benchmarks link the test-support libraries, so the tests stay
  # configured; only the one target is built.
  if ! grep -q '^VESK_BUILD_BENCH:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_BENCH=ON -DVESK_BUILD_TESTS=ON >/dev/null
  fi
  cmake --build "$build" -j4 --target sync_bench >/dev/null
  exec unshare -rn env SYNC_BENCH_IN_NS=1 VESK_BUILD_DIR="$build" "$0" "$rounds"
fi
ip link set lo up
"$build/bench/sync_bench" "$rounds"
