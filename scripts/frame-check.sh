#!/bin/sh
# Checks that a change to the renderer leaves every picture as it was: the
# demo is captured as a PNG sequence on the capture's virtual clock with a
# fixed seed, before and after the change, and the two sequences are compared
# pixel by pixel.
#
#   scripts/frame-check.sh capture DIR [FPS] [START] [END]
#       renders the demo (default: all of it at 4 frames per second; the
#       rate changes which moments are seen, not how they are drawn) into DIR
#   scripts/frame-check.sh compare DIR_A DIR_B [TOLERANCE]
#       compares every frame: with TOLERANCE 0 (the default) the bytes must be
#       identical; otherwise no channel of any pixel may differ by more than
#       TOLERANCE (0-255). Prints one line per differing frame and a summary;
#       the status is 1 when any frame differs beyond the tolerance.
#
# Run from the repository root after building (BUILD selects the build
# directory, default build).
set -eu

BUILD=${BUILD:-build}
CAPTURE="./$BUILD/tools/capture/tarvex-capture"
SEED=7

usage() {
    sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

capture() {
    dir=$1
    fps=${2:-4}
    start=${3:-0}
    end=${4:-}
    if [ ! -x "$CAPTURE" ]; then
        echo "frame-check: $CAPTURE is missing: build first (make build BUILD=$BUILD)" >&2
        exit 2
    fi
    rm -rf "$dir"
    if [ -n "$end" ]; then
        "$CAPTURE" --png-sequence --seed "$SEED" --fps "$fps" --start "$start" --end "$end" -o "$dir"
    else
        "$CAPTURE" --png-sequence --seed "$SEED" --fps "$fps" --start "$start" -o "$dir"
    fi
}

# The largest difference of any byte between two decoded pictures, 0 when
# they are identical.
largest_difference() {
    ffmpeg -v error -i "$1" -f rawvideo -pix_fmt rgba - >"$work/a.rgba"
    ffmpeg -v error -i "$2" -f rawvideo -pix_fmt rgba - >"$work/b.rgba"
    if cmp -s "$work/a.rgba" "$work/b.rgba"; then
        echo 0
        return
    fi
    if [ "$(stat -c %s "$work/a.rgba")" != "$(stat -c %s "$work/b.rgba")" ]; then
        echo 256
        return
    fi
    # cmp -l prints the differing bytes in octal.
    cmp -l "$work/a.rgba" "$work/b.rgba" | awk '
        function oct(s,  v, i) { v = 0; for (i = 1; i <= length(s); i++) v = v * 8 + substr(s, i, 1); return v }
        { d = oct($2) - oct($3); if (d < 0) d = -d; if (d > m) m = d; n++ }
        END { printf "%d (%d bytes)\n", m, n }'
}

compare() {
    a=$1
    b=$2
    tolerance=${3:-0}
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    frames=0
    differing=0
    failed=0
    for picture in "$a"/*.png; do
        [ -e "$picture" ] || continue
        name=$(basename "$picture")
        frames=$((frames + 1))
        if [ ! -f "$b/$name" ]; then
            echo "$name: missing from $b"
            failed=$((failed + 1))
            continue
        fi
        if cmp -s "$picture" "$b/$name"; then
            continue
        fi
        result=$(largest_difference "$picture" "$b/$name")
        largest=${result%% *}
        [ "$largest" = 0 ] && continue
        differing=$((differing + 1))
        echo "$name: largest difference $result"
        if [ "$largest" -gt "$tolerance" ]; then
            failed=$((failed + 1))
        fi
    done
    if [ "$frames" = 0 ]; then
        echo "frame-check: no frames in $a" >&2
        exit 2
    fi
    echo "$frames frames compared: $differing differ, $failed beyond a tolerance of $tolerance"
    [ "$failed" = 0 ]
}

[ $# -ge 1 ] || usage
command=$1
shift
case "$command" in
    capture) [ $# -ge 1 ] || usage; capture "$@" ;;
    compare) [ $# -ge 2 ] || usage; compare "$@" ;;
    *) usage ;;
esac
