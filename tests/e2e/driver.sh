# The X driver of the end-to-end tests, sourced by each scenario script: a
# private X server (1280 x 1024, so tests can run side by side), the program
# started on it, its boxes found by their titles and answered with the pointer
# and the keyboard, its window inspected with the X tools. Every wait has a
# deadline, and the whole run ends, program and server included, after
# RUN_LIMIT seconds (set before sourcing), before CTest would kill the script
# and leave them behind.
#
# The caller sets: program (absolute path), scenario (for messages) and
# RUN_LIMIT. Results: fail MESSAGE ends the test; status holds the exit status
# after wait_exit.

readonly QUESTION_TITLE=':: Tarvex v1.1 ::'
readonly ENGINE_TITLE='Ostrel v0.5 (July 2009)'
readonly ERROR_TITLE='Error!'
readonly SCREEN_WIDTH=1280 SCREEN_HEIGHT=1024
readonly WINDOW_WIDTH=1024 WINDOW_HEIGHT=768

work=$(mktemp -d)
server_pid=""
wm_pid=""
app_pid=""
watchdog_pid=""

cleanup() {
    [ -z "$watchdog_pid" ] || kill "$watchdog_pid" 2>/dev/null
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill -KILL "$app_pid" 2>/dev/null
    fi
    local pid
    for pid in $wm_pid $server_pid; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL ($scenario): $*" >&2
    if [ -s "$work/program.log" ]; then
        echo "--- program output ---" >&2
        cat "$work/program.log" >&2
    fi
    exit 1
}

# Seconds since the test began, in tenths, for the deadlines.
now() { echo $(( ($(date +%s%N) - start_ns) / 100000000 )); }
start_ns=$(date +%s%N)

# The steps' own deadlines add up to more than a run may take; this one ends
# the test, and through the trap the program and the server, before CTest
# would kill the script and leave them behind.
trap 'fail "gave up after $RUN_LIMIT s"' TERM
( sleep "$RUN_LIMIT" && kill -TERM $$ ) >/dev/null 2>&1 &
watchdog_pid=$!

start_display() {
    # -displayfd picks a free display number and reports it once the server is
    # ready; -noreset keeps the atom below when its client disconnects.
    Xvfb -displayfd 3 -screen 0 "${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24" -nolisten tcp -noreset \
        3>"$work/display" >/dev/null 2>&1 &
    server_pid=$!
    local deadline=$(( $(now) + 100 ))
    until [ -s "$work/display" ]; do
        [ "$(now)" -lt "$deadline" ] || fail "Xvfb did not start"
        sleep 0.05
    done
    export DISPLAY=":$(head -n1 "$work/display")"
    # A window manager would have made this atom; SDL only marks a window
    # borderless through it when it exists.
    xprop -root -f _MOTIF_WM_HINTS 32c -set _MOTIF_WM_HINTS 0 && xprop -root -remove _MOTIF_WM_HINTS || fail "cannot reach $DISPLAY"
}

# Runs the program in the current directory, which holds its data/. A
# script's background job would start with Ctrl-C ignored, which the program
# keeps: it gets the terminal's default instead, as in a person's shell.
start_program() {
    SDL_AUDIODRIVER=${AUDIO_DRIVER:-dummy} env --default-signal=INT "$program" >"$work/program.log" 2>&1 &
    app_pid=$!
}

# Prints "id x y width height" of the viewable windows with this exact title.
windows_titled() {
    local title=$1 line
    local pattern='^[[:space:]]*(0x[0-9a-f]+) "(.*)": \(.*\)[[:space:]]+([0-9]+)x([0-9]+)[-+][-0-9]+[-+][-0-9]+[[:space:]]+\+(-?[0-9]+)\+(-?[0-9]+)[[:space:]]*$'
    xwininfo -root -tree 2>/dev/null | while IFS= read -r line; do
        if [[ $line =~ $pattern ]] && [ "${BASH_REMATCH[2]}" = "$title" ]; then
            local id=${BASH_REMATCH[1]}
            if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
                echo "$id ${BASH_REMATCH[5]} ${BASH_REMATCH[6]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]}"
            fi
        fi
    done
}

# Waits for a viewable window with this title (and size, if given); sets
# win_id, win_x, win_y, win_w, win_h.
wait_window() {
    local title=$1 size=${2:-} deadline=$(( $(now) + 150 )) found
    while :; do
        found=$(windows_titled "$title" | while read -r id x y w h; do
            if [ -z "$size" ] || [ "${w}x${h}" = "$size" ]; then echo "$id $x $y $w $h"; fi
        done | head -n1)
        if [ -n "$found" ]; then
            read -r win_id win_x win_y win_w win_h <<<"$found"
            win_title=$title
            settle
            return 0
        fi
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended while waiting for \"$title\" $size"
        [ "$(now)" -lt "$deadline" ] || fail "no window \"$title\" $size appeared"
        sleep 0.05
    done
}

# The box that closed may hand its id straight to the next one (each box is
# its own X client), so the same window is the same id, title and size.
window_gone() {
    local info
    info=$(xwininfo -id "$win_id" 2>/dev/null) || return 0
    grep -qF "Window id: $win_id \"$win_title\"" <<<"$info" &&
        grep -q 'Map State: IsViewable' <<<"$info" &&
        grep -q "Width: $win_w\$" <<<"$info" &&
        grep -q "Height: $win_h\$" <<<"$info" && return 1
    return 0
}

# Reads the window's place again: a box may still be moving to the centre
# when it is first seen.
refresh_geometry() {
    local info
    window_gone && return 0
    info=$(xwininfo -id "$win_id" 2>/dev/null) || return 0
    win_x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    win_y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
}

# Waits until the window has stayed in one place for a moment: a box is mapped
# first and then moved to the centre.
settle() {
    local before=""
    until [ "$before" = "$win_x $win_y" ]; do
        before="$win_x $win_y"
        sleep 0.2
        refresh_geometry
    done
}

# Presses a key with the pointer over the window: without a window manager
# the keyboard goes where the pointer is.
press_over() {
    refresh_geometry
    xdotool mousemove $(( win_x + win_w / 2 )) $(( win_y + win_h / 2 )) key "$1"
}

# Holds a key down for a moment with the pointer over the window, as a person
# does: the demo reads whether a key is down once per frame.
hold_key_over() {
    refresh_geometry
    xdotool mousemove $(( win_x + win_w / 2 )) $(( win_y + win_h / 2 )) keydown "$1" sleep 0.3 keyup "$1"
}

# Answers a box with a key and waits for it to close, pressing again if a
# press arrived before the box was ready for it.
answer_box() {
    local attempt deadline
    for attempt in 1 2 3 4 5; do
        press_over "$1"
        deadline=$(( $(now) + 50 ))
        while [ "$(now)" -lt "$deadline" ]; do
            window_gone && return 0
            sleep 0.05
        done
    done
    fail "box $win_id did not take $1"
}

# The middle one of three buttons sits at the box's horizontal centre in its
# bottom band; clicks that miss every button do nothing, so walk up the band.
click_middle_button() {
    local dy
    for (( dy = 6; dy < win_h / 2; dy += 3 )); do
        refresh_geometry
        xdotool mousemove $(( win_x + win_w / 2 )) $(( win_y + win_h - dy )) click 1
        sleep 0.05
        window_gone && return 0
    done
    fail "no button at the centre of the box"
}

# Waits for the program to end; sets status.
wait_exit() {
    local deadline=$(( $(now) + ${1:-100} ))
    while kill -0 "$app_pid" 2>/dev/null; do
        [ "$(now)" -lt "$deadline" ] || fail "the program did not end"
        [ -z "${2:-}" ] || "$2"
        sleep 0.05
    done
    wait "$app_pid" 2>/dev/null
    status=$?
    app_pid=""
}

no_demo_window() {
    local shown
    shown=$(windows_titled "$QUESTION_TITLE" | awk -v s="$WINDOW_WIDTH $WINDOW_HEIGHT" '$4 " " $5 == s')
    [ -z "$shown" ] || fail "a ${WINDOW_WIDTH}x${WINDOW_HEIGHT} window opened: $shown"
}

expect_status() {
    [ "$status" -eq "$1" ] || fail "exit status $status, expected $1"
    # A sanitized build reports undefined behaviour without changing the status.
    if grep -qE 'runtime error:|Sanitizer' "$work/program.log"; then
        fail "sanitizer report"
    fi
}

# Whether the picture has some contrast: not one flat colour.
has_picture() {
    local spread
    spread=$(convert "$1" -colorspace Gray -format '%[fx:standard_deviation]' info:) || return 1
    awk -v s="$spread" 'BEGIN { exit !(s > 0.01) }'
}

# Takes screenshots of the demo window until one shows a picture, for up to
# 15 s: the music's clock, not the wall clock, decides
# when a scene begins, and a loaded machine's audio device may run late.
shoot_scene() {
    local shot=$1 deadline=$(( $(now) + 150 ))
    while :; do
        kill -0 "$app_pid" 2>/dev/null || fail "the demo ended before $(basename "$shot")"
        import -window "$win_id" "$shot" 2>/dev/null && has_picture "$shot" && return 0
        [ "$(now)" -lt "$deadline" ] || fail "$(basename "$shot") shows no picture"
        sleep 1
    done
}
