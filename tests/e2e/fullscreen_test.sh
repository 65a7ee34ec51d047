#!/usr/bin/env bash
# The demo on a viewer's desktop (see real_display.sh): Xorg with display
# modes and openbox. Full screen switches the display to 1024 x 768 at 60 Hz,
# and every way the demo ends gives the desktop back its own mode: Escape, a
# signal from the terminal (the run stops between frames, shuts down as after
# Escape, and ends with the signal's status), and a crash or SIGKILL (the
# display guard restores the mode). A window does not touch the mode; a
# desktop that cannot take 1024 x 768 refuses full screen.
#
#   fullscreen_test.sh PROGRAM yes-escape|yes-SIGNAL|no-window|too-small
#   (SIGNAL: INT, TERM, HUP, SEGV, ABRT, KILL)
#   fullscreen_test.sh THROWING-PLAYER yes-throw
#   (a frame throws: the error box, the demo's own shutdown, status 255)
set -uo pipefail

program=$(realpath "$1")
scenario=$2
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../.."  # the program loads data/ from the repository root

readonly RUN_LIMIT=75
ulimit -c 0  # the crash scenarios leave no core file behind
source "$here/driver.sh"
source "$here/real_display.sh"

readonly DESKTOP=1920x1080 DEMO=1024x768

# Status 128 + n: how a shell reports a program that a signal ended.
signal_status() { echo $(( 128 + $(kill -l "$1") )); }

# Yes, and the demo playing full screen with the focus.
play_full_screen() {
    start_program
    wait_window "$QUESTION_TITLE"
    answer_box Return
    wait_window "$QUESTION_TITLE" "${WINDOW_WIDTH}x${WINDOW_HEIGHT}"
    [ "$win_x,$win_y" = "0,0" ] || fail "full-screen window at $win_x,$win_y"
    [ "$(desktop_mode)" = "$DEMO" ] && [ "$(active_mode)" = "$DEMO@60" ] ||
        fail "the display is $(desktop_mode) ($(active_mode)), not $DEMO at 60 Hz"
    [ "$(focused_window)" = "$win_id" ] || fail "the focus is on $(focused_window), not the demo's $win_id"
    shoot_scene "$work/playing.png"
}

expect_gone() {
    [ -z "$(windows_titled "$QUESTION_TITLE")" ] || fail "the demo window is still there"
}

if [ "$scenario" = too-small ]; then
    # An 800 x 600 desktop has no 1024 x 768 mode: Yes is refused, in the
    # engine's box and then the demo's, and the desktop is left as it was.
    start_real_display 800 600
    start_program
    wait_window "$QUESTION_TITLE"
    answer_box Return
    wait_window "$ENGINE_TITLE"
    answer_box Return
    wait_window "$ERROR_TITLE"
    answer_box Return
    wait_exit 100
    expect_status 255
    [ "$(desktop_mode)" = 800x600 ] || fail "the desktop changed to $(desktop_mode)"
    expect_gone
    echo "ok ($scenario)"
    exit 0
fi

start_real_display 1920 1080
case $scenario in
    yes-escape)
        play_full_screen
        hold_key_over Escape
        wait_exit 100
        expect_status 0
        wait_desktop "$DESKTOP"
        expect_gone
        ;;
    yes-INT | yes-TERM | yes-HUP)
        # The demo shuts down by itself: its guard has nothing left to do. A
        # second signal, as from an impatient second Ctrl-C, is held until
        # the shutdown is over.
        signal=${scenario#yes-}
        play_full_screen
        kill -s "$signal" "$app_pid"
        sleep 0.05
        kill -s "$signal" "$app_pid" 2>/dev/null
        wait_exit 100
        expect_status "$(signal_status "$signal")"
        wait_desktop "$DESKTOP"
        expect_gone
        ! grep -q 'display guard' "$work/program.log" || fail "the guard, not the demo, restored the display"
        ;;
    yes-SEGV | yes-ABRT | yes-KILL)
        # Nothing of the demo's runs after these: its guard restores the mode.
        signal=${scenario#yes-}
        play_full_screen
        kill -s "$signal" "$app_pid"
        wait_exit 100
        expect_status "$(signal_status "$signal")"
        wait_desktop "$DESKTOP"
        expect_gone
        grep -q 'display guard: .*restored it' "$work/program.log" || fail "the guard did not say it restored the display"
        ;;
    yes-throw)
        export THROW_KIND=object THROW_WHEN="$work/throw-now"
        play_full_screen
        touch "$work/throw-now"
        wait_window "$ERROR_TITLE"
        answer_box Return
        wait_exit 100
        expect_status 255
        wait_desktop "$DESKTOP"
        expect_gone
        ! grep -q 'terminate called' "$work/program.log" || fail "the runtime's abort ended the demo"
        ! grep -q 'display guard' "$work/program.log" || fail "the guard, not the demo, restored the display"
        ;;
    no-window)
        start_program
        wait_window "$QUESTION_TITLE"
        click_middle_button
        wait_window "$QUESTION_TITLE" "${WINDOW_WIDTH}x${WINDOW_HEIGHT}"
        [ "$win_x,$win_y" = "448,156" ] || fail "window at $win_x,$win_y, expected centred at 448,156"
        hints=$(xprop -id "$win_id" _MOTIF_WM_HINTS)
        [[ $hints =~ =\ [^,]*,\ [^,]*,\ 0x0, ]] || fail "window is not borderless: $hints"
        [ "$(focused_window)" = "$win_id" ] || fail "the focus is on $(focused_window), not the demo's $win_id"
        [ "$(desktop_mode)" = "$DESKTOP" ] || fail "a window changed the display to $(desktop_mode)"
        shoot_scene "$work/playing.png"
        hold_key_over Escape
        wait_exit 100
        expect_status 0
        expect_gone
        ;;
    *)
        fail "unknown scenario"
        ;;
esac
echo "ok ($scenario)"
