#!/usr/bin/env bash
# A private PulseAudio server with one null sink ("out"), for the tests and
# benchmarks that play through a real sound server. It lives in its own
# runtime directory and never touches the user's own server.
#
#   scripts/sound-server.sh start DIR   start it in DIR (created, mode 700)
#   scripts/sound-server.sh stop DIR    stop it
#   scripts/sound-server.sh run CMD...  start one in a fresh directory, run CMD
#                                       with PULSE_SERVER pointing at it, stop it
#
# start exports nothing: a client reaches the server with
# PULSE_SERVER=unix:DIR/native; its process id is in DIR/pid. run sets
# OSTREL_SOUND_SERVER_DIR to DIR for the command. Exit status 77 means the
# server could not be started here (no pulseaudio installed, or it refused).
set -euo pipefail

SKIP=77

start() {
  local dir=$1
  command -v pulseaudio >/dev/null || { echo "pulseaudio is not installed" >&2; return $SKIP; }
  mkdir -p "$dir"
  chmod 700 "$dir"
  # As root PulseAudio wants --system unless it is told where to live; a
  # private runtime dir, home and state dir keep it off everyone else's.
  mkdir -p "$dir/home" "$dir/state"
  chmod 700 "$dir/home" "$dir/state"
  HOME="$dir/home" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir/home" PULSE_STATE_PATH="$dir/state" \
    PULSE_RUNTIME_PATH="$dir" \
    pulseaudio --daemonize=no --exit-idle-time=-1 --system=no -n --use-pid-file=no \
    --load="module-null-sink sink_name=out rate=44100" \
    --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
    --log-target=file:"$dir/server.log" >/dev/null 2>&1 &
  echo $! >"$dir/pid"
  # Tests kill it on purpose: the shell is not to report that.
  disown
  for _ in $(seq 100); do
    if PULSE_SERVER="unix:$dir/native" pactl info >/dev/null 2>&1; then
      return 0
    fi
    kill -0 "$(cat "$dir/pid")" 2>/dev/null || break
    sleep 0.05
  done
  echo "the sound server did not start (see $dir/server.log)" >&2
  stop "$dir"
  return $SKIP
}

stop() {
  local dir=$1
  [ -f "$dir/pid" ] || return 0
  local pid
  pid=$(cat "$dir/pid")
  rm -f "$dir/pid"
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.05
  done
  kill -9 "$pid" 2>/dev/null || true
}

case "${1:-}" in
  start) start "$2" ;;
  stop) stop "$2" ;;
  run)
    shift
    dir=$(mktemp -d /tmp/ostrel-pulse-XXXXXX)
    trap 'stop "$dir"; rm -rf "$dir"' EXIT
    status=0
    start "$dir" || exit $?
    PULSE_SERVER="unix:$dir/native" OSTREL_SOUND_SERVER_DIR="$dir" "$@" || status=$?
    exit $status
    ;;
  *)
    echo "usage: $0 start DIR | stop DIR | run COMMAND..." >&2
    exit 2
    ;;
esac
