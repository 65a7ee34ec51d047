#!/usr/bin/env bash
# Runs a command with an X display: the caller's DISPLAY when set, otherwise a
# private Xvfb started for the command and stopped after it.
set -euo pipefail

if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi

num=$((90 + RANDOM % 400))
while [ -e "/tmp/.X${num}-lock" ] || [ -e "/tmp/.X11-unix/X${num}" ]; do
  num=$((num + 1))
done
Xvfb ":${num}" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true' EXIT
export DISPLAY=":${num}"
for _ in $(seq 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start on $DISPLAY" >&2; exit 1; }
"$@"
