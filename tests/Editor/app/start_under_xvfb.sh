#!/usr/bin/env bash
# The run path of scripts/run.sh on a machine without a display: the built editor starts under xvfb-run and
# is still running a few seconds later. Run inside a private network namespace (unshare -n, lo up), with a
# settings folder of its own.
set -euo pipefail

editor="$1"
seconds="${2:-4}"
for tool in xvfb-run xauth; do
  command -v "$tool" >/dev/null || { echo "start_under_xvfb: $tool not found (scripts/deps.sh installs it)" >&2; exit 1; }
done
home="$(mktemp -d)"
log="$home/editor.log"
trap 'rm -rf "$home"' EXIT
# libxkbcommon-x11 hands strndup a keymap name that is not NUL-terminated inside its buffer; the sanitizer's
# strict string checks would stop the editor there, in the X keyboard set-up rather than in our code.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0"
unshare -n -- bash -c 'ip link set lo up
  HOME="$1" XDG_CONFIG_HOME="$1/config" XDG_RUNTIME_DIR="$1" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1600x900x24" "$2" >"$3" 2>&1 &
  runner=$!
  # xvfb-run stays in the foreground of its child; it ending early means the editor (or Xvfb) stopped.
  for ((i = 0; i < $4 * 10; ++i)); do
    if ! kill -0 "$runner" 2>/dev/null; then
      wait "$runner"; code=$?
      echo "start_under_xvfb: the editor stopped after $((i / 10)) s (exit $code):" >&2
      cat "$3" >&2
      exit 1
    fi
    sleep 0.1
  done
  pkill -TERM -P "$runner" || true
  kill -TERM "$runner" 2>/dev/null || true
  wait "$runner" 2>/dev/null || true
  echo "start_under_xvfb: the editor ran for $4 s"' _ "$home" "$editor" "$log" "$seconds"
