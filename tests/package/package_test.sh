#!/usr/bin/env bash
# package_test.sh BUILD_DIR SOURCE_DIR MODE
# The engine as someone outside the repository gets it. MODE:
#   cmake       install into a temporary prefix, copy the first effect into a
#               temporary folder, configure it there with find_package(Ostrel)
#               alone, build it, capture one frame (and fail to capture
#               without its song) and run it;
#   pkg-config  every public header compiled alone, then the same copy built
#               with one compiler command from ostrel.pc, captured and run;
#   run:PROGRAM run an example built in the tree;
#   twice:PROGRAM  capture an example built in the tree for a second, twice,
#               as PNG sequences: the two must be the same, byte for byte.
# A capture runs with no display at all (through the capture library, as
# PROGRAM --capture): its PNG must show the colours the program draws. A run
# happens on a private Xvfb: the program must put such a picture on the
# screen, then end cleanly on SIGTERM (status 143, after its normal shutdown)
# within a few seconds.
set -uo pipefail

build=$(realpath "$1")
source_dir=$(realpath "$2")
mode=$3
readonly RUN_LIMIT=20

work=$(mktemp -d)
server_pid=""
program_pid=""
cleanup() {
    [ -z "$program_pid" ] || kill -KILL "$program_pid" 2>/dev/null
    [ -z "$server_pid" ] || { kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; }
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($mode): $*" >&2
    [ -s "$work/program.log" ] && { echo "--- program output ---"; cat "$work/program.log"; } >&2
    exit 1
}

install_package() {
    prefix=$work/prefix
    cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install"; }
    [ -f "$prefix/include/ostrel/graphics/graphics.h" ] || fail "graphics.h is not installed"
    local internal
    for internal in graphics/graphics_internal.h physics/bullet_layer.h sound/mixer_layer.h \
        capture/capture_session.h; do
        [ ! -e "$prefix/include/ostrel/$internal" ] || fail "internal header $internal is installed"
    done
    # Every include between installed headers must find its header installed.
    local header missing
    for header in $(find "$prefix/include/ostrel" -name '*.h'); do
        for missing in $(sed -n 's/^#include "\(.*\)"$/\1/p' "$header"); do
            [ -f "$prefix/include/$missing" ] || fail "$header includes $missing, which is not installed"
        done
    done
}

# The first effect as a user would copy it: its folder, nothing else.
copy_first_effect() {
    cp -r "$source_dir/examples/first_effect" "$work/src"
    program=$work/first_effect
}

build_with_cmake() {
    cmake -S "$work/src" -B "$work/out" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
        >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configure with find_package(Ostrel)"; }
    cmake --build "$work/out" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "build"; }
    cp "$work/out/first_effect" "$program"
}

# Each public header compiles on its own, warning-free: a program may
# include any one of them first.
check_headers_stand_alone() {
    local cflags=$1
    (cd "$prefix/include" && find ostrel -name '*.h') |
        xargs -P 2 -I{} sh -c 'echo "#include <{}>" | c++ -std=c++17 -fsyntax-only -Wall -Wextra -Werror -x c++ - '"$cflags"' ||
            { echo "{} does not compile on its own" >&2; exit 1; }' ||
        fail "a public header does not compile on its own"
}

build_with_pkg_config() {
    local flags
    flags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs ostrel) || fail "pkg-config ostrel"
    check_headers_stand_alone "$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags ostrel)"
    # shellcheck disable=SC2086
    c++ -std=c++17 -O1 "$work/src/first_effect.cpp" -o "$program" $flags 2>"$work/build.log" ||
        { cat "$work/build.log"; fail "c++ with pkg-config --cflags --libs ostrel"; }
}

# Tenths of seconds since the start, for the deadlines.
start_ns=$(date +%s%N)
now() { echo $(( ($(date +%s%N) - start_ns) / 100000000 )); }

start_display() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    server_pid=$!
    local deadline=$(( $(now) + 100 ))
    until [ -s "$work/display" ]; do
        [ "$(now)" -lt "$deadline" ] || fail "Xvfb did not start"
        sleep 0.05
    done
    export DISPLAY=":$(head -n1 "$work/display")"
}

# Both a bright red and a bright blue somewhere: the first effect's checker
# (orange and blue), the physics toy's boxes. Black or the clear colour alone
# is no picture.
has_picture() {
    local red blue
    read -r red blue < <(convert "$1" -format '%[fx:maxima.r] %[fx:maxima.b]\n' info:) || return 1
    awk -v r="$red" -v b="$blue" 'BEGIN { exit !(r > 0.5 && b > 0.5) }'
}

# Where a program runs: a folder with the first effect's song in data/.
prepare_run_folder() {
    mkdir -p "$work/run/data"
    cp "$source_dir/data/example-song.it" "$work/run/data/" || fail "data/example-song.it was not generated"
}

# PROGRAM --capture ARGS... from the run folder, with no display server.
capture() {
    (cd "$work/run" && env -u DISPLAY -u WAYLAND_DISPLAY "$program" --capture "$@") >"$work/program.log" 2>&1 ||
        fail "$(basename "$program") --capture $* ended with status $?"
}

capture_one_frame() {
    capture --frame 0.5 --seed 7 -o "$work/frame.png"
    has_picture "$work/frame.png" || fail "the captured frame shows nothing the program draws"
}

# Without its song the first effect cannot start: its thrown status ends the
# capture, and nothing is left behind.
capture_without_song() {
    mkdir "$work/empty"
    (cd "$work/empty" && env -u DISPLAY -u WAYLAND_DISPLAY "$program" --capture -o song-less.mp4) \
        >"$work/program.log" 2>&1
    local status=$?
    [ "$status" -eq 255 ] || fail "a capture without the song ended with status $status, not 255"
    [ -z "$(ls -A "$work/empty")" ] || fail "a failed capture left $(ls -A "$work/empty")"
}

# One second at 30 fps, twice: the same frames and the same sound.
capture_twice() {
    local run
    for run in first second; do
        capture --png-sequence --fps 30 --end 1 -o "$work/$run"
    done
    [ "$(find "$work/first" -name 'frame-*.png' | wc -l)" -eq 30 ] || fail "not 30 frames in a second at 30 fps"
    [ -s "$work/first/audio.wav" ] || fail "no audio.wav"
    has_picture "$work/first/frame-000029.png" || fail "the last frame shows nothing the program draws"
    diff -r "$work/first" "$work/second" >"$work/diff.log" || { cat "$work/diff.log"; fail "two captures differ"; }
}

run_until_drawn() {
    (cd "$work/run" && SDL_AUDIODRIVER=dummy exec "$program" >"$work/program.log" 2>&1) &
    program_pid=$!
    local deadline=$(( $(now) + RUN_LIMIT * 10 ))
    until import -window root "$work/shot.png" 2>/dev/null && has_picture "$work/shot.png"; do
        kill -0 "$program_pid" 2>/dev/null || { wait "$program_pid"; fail "ended with status $? before drawing"; }
        [ "$(now)" -lt "$deadline" ] || fail "no picture within $RUN_LIMIT s"
        sleep 0.3
    done
    kill -TERM "$program_pid"
    local waited=0
    while kill -0 "$program_pid" 2>/dev/null; do
        [ "$waited" -lt 100 ] || fail "still running 10 s after SIGTERM"
        sleep 0.1
        waited=$((waited + 1))
    done
    wait "$program_pid"
    local status=$?
    program_pid=""
    [ "$status" -eq 143 ] || fail "ended with status $status after SIGTERM, not 143"
}

prepare_run_folder
case "$mode" in
    cmake) install_package; copy_first_effect; build_with_cmake; capture_one_frame; capture_without_song ;;
    pkg-config) install_package; copy_first_effect; build_with_pkg_config; capture_one_frame ;;
    run:*) program=$(realpath "${mode#run:}") ;;
    twice:*) program=$(realpath "${mode#twice:}"); capture_twice; echo "PASS ($mode)"; exit 0 ;;
    *) fail "unknown mode" ;;
esac
start_display
run_until_drawn
echo "PASS ($mode)"
