#!/usr/bin/env bash
# Start-up driven as a person would (see driver.sh): the question answered in
# each way, the window inspected, Escape, a kill from the terminal, a display
# that refuses full screen, and no display at all.
#
#   startup_test.sh PROGRAM cancel|windowed|terminated|fullscreen-refused|no-display
set -uo pipefail

program=$(realpath "$1")
scenario=$2
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../.."  # the program loads data/ from the repository root

readonly RUN_LIMIT=45
source "$here/driver.sh"

if [ "$scenario" = no-display ]; then
    # Nobody can be asked: the question goes to the console and the demo ends
    # with the failure status.
    unset DISPLAY WAYLAND_DISPLAY
    start_program
    wait_exit 100
    expect_status 255
    grep -qF 'Do you want to run in fullscreen mode?' "$work/program.log" || fail "the question was not printed"
    echo "ok ($scenario)"
    exit 0
fi

start_display
start_program
wait_window "$QUESTION_TITLE"
[ "${win_w}x${win_h}" != "${WINDOW_WIDTH}x${WINDOW_HEIGHT}" ] || fail "a window opened before the question"

case $scenario in
    cancel)
        answer_box Escape
        wait_exit 100 no_demo_window
        no_demo_window
        expect_status 0
        ;;
    windowed)
        click_middle_button
        wait_window "$QUESTION_TITLE" "${WINDOW_WIDTH}x${WINDOW_HEIGHT}"
        expected_x=$(( (SCREEN_WIDTH - WINDOW_WIDTH) / 2 ))
        expected_y=$(( (SCREEN_HEIGHT - WINDOW_HEIGHT) / 2 ))
        [ "$win_x,$win_y" = "$expected_x,$expected_y" ] ||
            fail "window at $win_x,$win_y, expected centred at $expected_x,$expected_y"
        # Decorations are the third value of the hints: none for a borderless window.
        hints=$(xprop -id "$win_id" _MOTIF_WM_HINTS)
        [[ $hints =~ =\ [^,]*,\ [^,]*,\ 0x0, ]] || fail "window is not borderless: $hints"
        xprop -id "$win_id" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "window is not kept on top"
        # The run loop goes on until Escape.
        sleep 0.5
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended before Escape"
        hold_key_over Escape
        wait_exit 100
        expect_status 0
        ;;
    terminated)
        # The window ignores a close request, but a terminal's kill still ends
        # the demo (through its own shutdown), with the status of that signal.
        click_middle_button
        wait_window "$QUESTION_TITLE" "${WINDOW_WIDTH}x${WINDOW_HEIGHT}"
        kill -TERM "$app_pid"
        wait_exit 100
        expect_status 143
        ;;
    fullscreen-refused)
        # Xvfb offers only its own 1280 x 1024 mode.
        answer_box Return
        wait_window "$ENGINE_TITLE"
        answer_box Return
        wait_window "$ERROR_TITLE"
        answer_box Return
        wait_exit 100
        no_demo_window
        expect_status 255
        ;;
    *)
        fail "unknown scenario"
        ;;
esac
echo "ok ($scenario)"
