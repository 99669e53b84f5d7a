#!/usr/bin/env bash
# Builds the concurrency suites with ThreadSanitizer and runs each of them N
# times in a row (default 30) while a busy loop per core loads the machine.
# Stops at the first failure. Bounded: every test run has a time limit and the
# whole run gives up after VESK_STRESS_LIMIT seconds (default 3600).
# Usage: scripts/stress.sh [N]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
repeats="${1:-30}"
limit="${VESK_STRESS_LIMIT:-3600}"
build="${VESK_BUILD_DIR:-$root/build}/tsan"
cores="$(nproc)"

if ! [[ "$repeats" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 [repeats]" >&2
  exit 2
fi

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
flags="-O1 -g1"

# As in test.sh: the tests run in a fresh network namespace with only loopback up.
in_netns() {
  local opts=(-n)
  if [[ $(id -u) -ne 0 ]]; then opts=(-r -n); fi
  if ! unshare "${opts[@]}" true 2>/dev/null; then
    echo "stress.sh: cannot create a network namespace (unshare ${opts[*]})" >&2
    return 1
  fi
  unshare "${opts[@]}" -- bash -c 'ip link set lo up && exec "$@"' in_netns "$@"
}

echo "== thread sanitizer build (concurrency suites)"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DVESK_SANITIZE=thread >/dev/null
cmake --build "$build" -j "$cores" --target concurrency_tests

loaders=()
stop_loaders() {
  for pid in "${loaders[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${loaders[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
}
trap stop_loaders EXIT
trap 'exit 130' INT TERM

echo "== loading $cores cores; each concurrency suite $repeats times"
for ((i = 0; i < cores; ++i)); do
  bash -c 'while :; do :; done' &
  loaders+=("$!")
done

cd "$build"
in_netns timeout --signal=TERM "$limit" \
  ctest -L concurrency --no-tests=error --output-on-failure --timeout 300 -j "$cores" \
    --repeat "until-fail:$repeats"
