#!/usr/bin/env bash
# Installs what is missing, builds with ASan/UBSan and runs every test, then
# builds the concurrency suites with ThreadSanitizer and runs them. Also builds
# the benchmarks (not run). Exit status is non-zero on any failure.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"

jobs="$(nproc)"
build="${VESK_BUILD_DIR:-$root/build}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
export QT_QPA_PLATFORM=offscreen

# -O1 keeps sanitizer builds quick to compile and still fast to run.
flags="-O1 -g1"

# A compiler cache, where the machine has one, makes a rebuild of unchanged sources almost free.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# Tests run in a fresh network namespace with only loopback up, so no test can
# reach or broadcast on a real interface. Builds and package installs stay
# outside. Without root, a user namespace provides the privileges.
in_netns() {
  local opts=(-n)
  if [[ $(id -u) -ne 0 ]]; then opts=(-r -n); fi
  if ! unshare "${opts[@]}" true 2>/dev/null; then
    echo "test.sh: cannot create a network namespace (unshare ${opts[*]})" >&2
    return 1
  fi
  unshare "${opts[@]}" -- bash -c 'ip link set lo up && exec "$@"' in_netns "$@"
}

# Each phase prints the seconds elapsed so far: CI runs on small machines and must stay within its budget.
phase() {
  echo "== $1 (${SECONDS} s so far)"
}

phase "format check"
"$root/scripts/check-format.sh"

phase "sanitizer build (address, undefined)"
cmake -S "$root" -B "$build/asan" -G Ninja \
  -DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DVESK_SANITIZE="address,undefined" -DVESK_BUILD_BENCH=ON "${launcher[@]}"
cmake --build "$build/asan" -j "$jobs"
phase "sanitizer tests"
# Twice as many tests as cores: many of them wait on timers and peers, and a test process spends much of its
# short life starting up.
(cd "$build/asan" && in_netns ctest --output-on-failure -j "$((jobs * 2))" --timeout 300)

phase "thread sanitizer build (concurrency suites)"
cmake -S "$root" -B "$build/tsan" -G Ninja \
  -DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DVESK_SANITIZE=thread "${launcher[@]}"
cmake --build "$build/tsan" -j "$jobs" --target concurrency_tests
phase "thread sanitizer tests"
(cd "$build/tsan" && in_netns ctest --output-on-failure -j "$jobs" -L concurrency --no-tests=ignore --timeout 300)
phase "done"
