#!/usr/bin/env bash
# Builds the concurrency suites with ThreadSanitizer and runs each of them N
# times in a row (default 30) while a busy loop per core loads the machine.
# Stops repeating a suite at its first failure; the exit status is non-zero on
# any failure. Bounded: every test run has its time limit and the whole run
# gives up after VESK_STRESS_LIMIT seconds (default 3600). Interrupting the
# script stops the tests and the busy loops.
# Usage: scripts/stress.sh [N]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
repeats="${1:-30}"
limit="${VESK_STRESS_LIMIT:-3600}"
build="${VESK_BUILD_DIR:-$root/build}/tsan"
cores="$(nproc)"
# Half the cores run suites, so that the busy loops and not the suites
# themselves make most of the load.
jobs=$(((cores + 1) / 2))

if ! [[ "$repeats" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [repeats]" >&2
  exit 2
fi

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
flags="-O1 -g1"

# As in test.sh: the tests run in a fresh network namespace with only loopback up.
netns_opts=(-n)
if [[ $(id -u) -ne 0 ]]; then netns_opts=(-r -n); fi
if ! unshare "${netns_opts[@]}" true 2>/dev/null; then
  echo "stress.sh: cannot create a network namespace (unshare ${netns_opts[*]})" >&2
  exit 1
fi

echo "== thread sanitizer build (concurrency suites)"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DVESK_SANITIZE=thread >/dev/null
cmake --build "$build" -j "$cores" --target concurrency_tests

children=()
stop_children() {
  for pid in "${children[@]}"; do
    # Each child leads its own process group: the tests go with it.
    kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in "${children[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
}
trap stop_children EXIT
trap 'exit 130' INT TERM

echo "== loading $cores cores; each concurrency suite $repeats times, $jobs at a time"
for ((i = 0; i < cores; ++i)); do
  # Niced a little: every core stays busy and the suites are preempted
  # often, yet a suite thread that waits for its partner is not starved of
  # whole time slices.
  setsid nice -n 10 bash -c 'while :; do :; done' &
  children+=("$!")
done

cd "$build"
setsid timeout --signal=TERM --kill-after=10 "$limit" \
  unshare "${netns_opts[@]}" -- bash -c 'ip link set lo up && exec "$@"' stress \
  ctest -L concurrency --no-tests=error --output-on-failure --timeout 300 -j "$jobs" \
  --repeat "until-fail:$repeats" &
tests=$!
children+=("$tests")
# wait returns at once when a signal arrives, so the traps run without delay.
status=0
wait "$tests" || status=$?
if [[ $status -eq 124 ]]; then
  echo "stress.sh: gave up after $limit seconds" >&2
fi
exit "$status"
