#!/usr/bin/env bash
# Benchmark, not a CI test: 10 MiB fetched by curl in 512-byte blocks (no
# options) from TFTPServer and from tftpd-hpa, alternately in the same run,
# inside a network namespace of its own. Prints each time and the ratio of
# the medians (ours / tftpd-hpa in speed; 1.0 = as fast).
#
# Needs root (unshare -n); installs what is missing with scripts/deps.sh.
# in.tftpd is taken from PATH, or else unpacked from the Debian package into
# the build folder (apt-get download; the package is not installed and no
# service is started).
# Usage: bench/tftp_vs_tftpd_hpa.sh [rounds]   (VESK_BUILD_DIR: build folder)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-5}"
build="${VESK_BUILD_DIR:-$root/build/bench}"

if [[ -z "${TFTP_BENCH_IN_NS:-}" ]]; then
  "$root/scripts/deps.sh"
  # The benchmarks link the test-support libraries, so the tests stay
  # configured; only the one target is built.
  if ! grep -q '^VESK_BUILD_BENCH:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_BENCH=ON -DVESK_BUILD_TESTS=ON >/dev/null
  fi
  cmake --build "$build" -j4 --target tftp_serve >/dev/null
  tftpd="$(command -v in.tftpd || true)"
  if [[ -z "$tftpd" ]]; then
    # Fetched before entering the namespace, which has no network.
    # in.tftpd needs libwrap0, unpacked beside it.
    pkg="$build/tftpd-hpa"
    mkdir -p "$pkg"
    if [[ ! -x "$pkg/usr/sbin/in.tftpd" ]]; then
      (
        cd "$pkg"
        apt-get download -qq tftpd-hpa libwrap0 2>/dev/null || { apt-get update -qq && apt-get download -qq tftpd-hpa libwrap0; }
        for deb in ./*.deb; do dpkg-deb -x "$deb" .; done
      )
    fi
    tftpd="$pkg/usr/sbin/in.tftpd"
    [[ -x "$tftpd" ]] || { echo "in.tftpd not found in the tftpd-hpa package" >&2; exit 1; }
    export LD_LIBRARY_PATH="$pkg/usr/lib/x86_64-linux-gnu${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
  fi
  exec unshare -n env TFTP_BENCH_IN_NS=1 VESK_BUILD_DIR="$build" TFTPD="$tftpd" "$0" "$@"
fi

ip link set lo up
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

tftpd="$TFTPD"

mkdir -p "$work/files"
head -c $((10 * 1024 * 1024)) /dev/urandom >"$work/files/bench10m"
want="$(md5sum <"$work/files/bench10m")"

# It drops to an unprivileged user, who must reach the files.
chmod 755 "$work" "$work/files"
chmod 644 "$work/files/bench10m"
# Any address of the namespace, which has only the loopback (it fails to
# resolve a numeric bind address here).
"$tftpd" -4 -L -u nobody -s -a :6969 "$work/files" &
pids+=($!)
"$build/bench/tftp_serve" 50111 "$work/files/bench10m" >"$work/serve.log" &
pids+=($!)
for _ in $(seq 100); do grep -q ready "$work/serve.log" 2>/dev/null && break; sleep 0.05; done
sleep 0.2
kill -0 "${pids[0]}" 2>/dev/null || { echo "in.tftpd did not start" >&2; exit 1; }

fetch() { # port -> seconds
  local out="$work/out" t
  t="$(curl -sS --max-time 120 --tftp-no-options -o "$out" -w '%{time_total}' "tftp://127.0.0.1:$1/bench10m")"
  [[ "$(md5sum <"$out")" == "$want" ]] || { echo "md5 mismatch from port $1" >&2; exit 1; }
  echo "$t"
}

ours=()
theirs=()
for r in $(seq "$rounds"); do
  ours+=("$(fetch 50111)")
  theirs+=("$(fetch 6969)")
  echo "round $r: TFTPServer ${ours[-1]} s, tftpd-hpa ${theirs[-1]} s"
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
mo="$(median "${ours[@]}")"
mt="$(median "${theirs[@]}")"
echo "median: TFTPServer $mo s, tftpd-hpa $mt s; speed ratio ours/tftpd-hpa $(awk -v o="$mo" -v t="$mt" 'BEGIN {printf "%.2f", t / o}')"
