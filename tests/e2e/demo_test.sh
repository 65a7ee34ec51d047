#!/usr/bin/env bash
# The demo itself, driven as a person would (see driver.sh), with No answered
# to the question:
#   missing:FILE         data/FILE removed (FILE "." removes the data folder)
#   truncated:FILE:BYTES data/FILE cut short after BYTES bytes
#   damaged:KIND:FILE    data/FILE damaged by $DAMAGE_DATA (tests/fuzz)
#   sound-refused        no audio device can be opened
#   unusual:television:N data/tv.3ds replaced by a television of N top-level
#                        nodes ($TELEVISION_NODES)
#   unusual:picture:FILE:WxH  data/FILE replaced by a grey W x H picture
#     each of these shows the "Error!" box, and once it is answered the demo
#     ends with status 255, its window closed and the display as it was; the
#     unusual files are named on the error stream;
#   throw:int|object     PROGRAM is the throwing player (throwing_player.cpp):
#                        once the demo plays, a frame throws; the same box,
#                        status and restored display follow;
#   whole-run            the demo plays from the question to its own end and
#                        ends with status 0; a screenshot is taken half way
#                        through orders 0, 1, 3, 5, 7, 9, 10 and 12 (by the
#                        wall clock, or up to 15 s later) and each must show
#                        a picture (kept in $E2E_SHOTS when set).
#
#   demo_test.sh PROGRAM SCENARIO
set -uo pipefail

program=$(realpath "$1")
scenario=$2
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

# The whole run lasts as long as the music and its fade, longer on a slow
# machine: the fade steps once per frame.
case $scenario in
    whole-run) readonly RUN_LIMIT=560 ;;
    *) readonly RUN_LIMIT=50 ;;
esac
source "$here/driver.sh"

readonly ORDER_SECONDS=15.36

# A private data/ of links to the real files, so that one can be taken away
# or replaced by a damaged copy.
prepare_data() {
    mkdir -p "$work/run"
    cd "$work/run" || fail "no working folder"
    [ "$1" = "." ] && return 0
    mkdir data
    ln -s "$repo"/data/* data/ || fail "no data/ to link: build the data first"
}

answer_no() {
    wait_window "$QUESTION_TITLE"
    click_middle_button
}

expect_refusal() {
    answer_no
    wait_window "$ERROR_TITLE"
    # The demo window holds the keyboard focus: OK is clicked.
    click_middle_button
    wait_exit 100
    expect_status 255
    [ -z "$(windows_titled "$QUESTION_TITLE")" ] || fail "the demo window is still there"
    grep -q "dimensions: *${SCREEN_WIDTH}x${SCREEN_HEIGHT} pixels" <<<"$(xdpyinfo)" || fail "the display was not restored"
}

whole_run() {
    local order at started shots=${E2E_SHOTS:-$work/shots}
    mkdir -p "$shots"
    answer_no
    wait_window "$QUESTION_TITLE" "${WINDOW_WIDTH}x${WINDOW_HEIGHT}"
    # The music starts once everything has loaded, a moment after the window
    # opens: half way through an order is far from either end of it.
    started=$(now)
    for order in 0 1 3 5 7 9 10 12; do
        at=$(awk -v o="$order" -v s="$ORDER_SECONDS" -v t0="$started" 'BEGIN { printf "%d", t0 + (o + 0.5) * s * 10 }')
        while [ "$(now)" -lt "$at" ]; do
            kill -0 "$app_pid" 2>/dev/null || fail "the demo ended during order $order"
            sleep 0.2
        done
        shoot_scene "$shots/order-$order.png"
    done
    wait_exit $(( RUN_LIMIT * 10 ))
    expect_status 0
}

start_display
case $scenario in
    missing:*)
        file=${scenario#missing:}
        if [ "$file" = "." ]; then
            prepare_data .
        else
            prepare_data all
            rm "data/$file" || fail "no data/$file"
        fi
        start_program
        expect_refusal
        ;;
    truncated:*)
        IFS=: read -r _ file bytes <<<"$scenario"
        prepare_data all
        rm "data/$file" && head -c "$bytes" "$repo/data/$file" >"data/$file" || fail "cannot cut data/$file"
        start_program
        expect_refusal
        ;;
    damaged:*)
        IFS=: read -r _ kind file <<<"$scenario"
        prepare_data all
        rm "data/$file" && "$DAMAGE_DATA" "$kind" "$repo/data/$file" "data/$file" >/dev/null ||
            fail "cannot damage data/$file"
        start_program
        expect_refusal
        ;;
    sound-refused)
        cd "$repo" || fail "no repository"
        AUDIO_DRIVER=no-such-driver start_program
        expect_refusal
        ;;
    unusual:*)
        IFS=: read -r _ kind file size <<<"$scenario"
        prepare_data all
        case $kind in
            television)
                nodes=$file file=tv.3ds
                rm "data/$file" && "$TELEVISION_NODES" "$nodes" "data/$file" || fail "cannot write data/$file"
                ;;
            picture)
                rm "data/$file" && convert -size "$size" xc:gray50 "data/$file" || fail "cannot write data/$file"
                ;;
        esac
        start_program
        expect_refusal
        grep -q "^data/$file: " "$work/program.log" || fail "data/$file was not named as the fault"
        ;;
    throw:*)
        cd "$repo" || fail "no repository"
        THROW_KIND=${scenario#throw:} THROW_WHEN="$work/throw-now" start_program
        answer_no
        wait_window "$QUESTION_TITLE" "${WINDOW_WIDTH}x${WINDOW_HEIGHT}"
        # The next frame after this throws.
        touch "$work/throw-now"
        wait_window "$ERROR_TITLE"
        click_middle_button
        wait_exit 100
        expect_status 255
        ! grep -q 'terminate called' "$work/program.log" || fail "the runtime's abort ended the demo"
        [ -z "$(windows_titled "$QUESTION_TITLE")" ] || fail "the demo window is still there"
        grep -q "dimensions: *${SCREEN_WIDTH}x${SCREEN_HEIGHT} pixels" <<<"$(xdpyinfo)" || fail "the display was not restored"
        ;;
    whole-run)
        cd "$repo" || fail "no repository"
        start_program
        whole_run
        ;;
    *)
        fail "unknown scenario"
        ;;
esac
echo "ok ($scenario)"
