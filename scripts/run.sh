#!/usr/bin/env bash
# Installs what is missing, builds the editor (a plain optimised build, no tests) and starts it. Without a
# display it runs under a virtual X server (Xvfb) and says so. Arguments go to the editor (a setup file).
# VESK_RUN_BUILD_DIR chooses the build folder (default: build/run), VESK_JOBS the parallel build jobs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VESK_RUN_BUILD_DIR:-$root/build/run}"

"$root/scripts/deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target VeskEditor -j "${VESK_JOBS:-$(nproc 2>/dev/null || echo 4)}"

editor="$build/bin/VeskEditor"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run.sh: no display found; starting the editor under Xvfb (virtual screen 1600x900, nothing is shown" \
       "on a monitor). Set DISPLAY to use a real one."
  exec xvfb-run -a -s "-screen 0 1600x900x24" "$editor" "$@"
fi
exec "$editor" "$@"
