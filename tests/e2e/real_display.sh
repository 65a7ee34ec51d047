# A real X server for the end-to-end tests, sourced after driver.sh: Xorg
# with the dummy video driver (RandR display modes, GLX on llvmpipe) and
# openbox as window manager, as a viewer's desktop has them. Each test starts
# its own on a free display number; driver.sh's cleanup stops both.
#
# Xorg needs root here (CI runs as root); elsewhere the test is skipped.

readonly SKIPPED=77

# The desktop's mode list: its own size and the demo's, at 60 Hz.
readonly MODELINE_1920='"1920x1080" 148.50 1920 2008 2052 2200 1080 1084 1089 1125 +hsync +vsync'
readonly MODELINE_1024='"1024x768" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync'
readonly MODELINE_800='"800x600" 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync'

# Writes an Xorg configuration whose screen is WIDTH x HEIGHT and offers the
# modes named that fit in it.
write_xorg_config() {
    local width=$1 height=$2 modes="" lines="" line name
    for line in "$MODELINE_1920" "$MODELINE_1024" "$MODELINE_800"; do
        name=${line%%\" *}\"
        read -r w h <<<"$(sed -E 's/^"([0-9]+)x([0-9]+)".*/\1 \2/' <<<"$line")"
        if [ "$w" -le "$width" ] && [ "$h" -le "$height" ]; then
            modes="$modes $name"
            lines="$lines    Modeline $line"$'\n'
        fi
    done
    cat >"$work/xorg.conf" <<CONF
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
$lines    Option "DPMS" "false"
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes$modes
        Virtual $width $height
    EndSubSection
EndSection
CONF
}

# Starts Xorg with a WIDTH x HEIGHT desktop and openbox on it; exports DISPLAY.
start_real_display() {
    local width=$1 height=$2 deadline
    if [ "$(id -u)" -ne 0 ]; then
        echo "skipped ($scenario): Xorg with the dummy driver needs root here"
        exit "$SKIPPED"
    fi
    command -v Xorg >/dev/null && command -v openbox >/dev/null && command -v xrandr >/dev/null ||
        fail "Xorg, openbox or xrandr missing (scripts/install-deps.sh installs them)"
    write_xorg_config "$width" "$height"
    mkdir -p "$work/xorg.conf.d"
    Xorg -displayfd 3 -noreset -nolisten tcp -config "$work/xorg.conf" -configdir "$work/xorg.conf.d" \
        -logfile "$work/xorg.log" 3>"$work/display" >/dev/null 2>&1 &
    server_pid=$!
    deadline=$(( $(now) + 150 ))
    until [ -s "$work/display" ]; do
        kill -0 "$server_pid" 2>/dev/null || fail "Xorg did not start: $(grep -F '(EE)' "$work/xorg.log" | head -n 5)"
        [ "$(now)" -lt "$deadline" ] || fail "Xorg did not start in time"
        sleep 0.05
    done
    export DISPLAY=":$(head -n1 "$work/display")"
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    deadline=$(( $(now) + 100 ))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        [ "$(now)" -lt "$deadline" ] || fail "openbox did not start"
        sleep 0.05
    done
    [ "$(desktop_mode)" = "${width}x${height}" ] || fail "the desktop is $(desktop_mode), not ${width}x${height}"
}

# The screen's current size, as WIDTHxHEIGHT.
desktop_mode() { xrandr 2>/dev/null | sed -nE 's/.*current ([0-9]+) x ([0-9]+).*/\1x\2/p'; }

# The active mode of the output, as WIDTHxHEIGHT@RATE (rate rounded to Hz).
active_mode() {
    xrandr 2>/dev/null | awk '/\*/ { for (i = 2; i <= NF; i++) if ($i ~ /\*/) { r = $i; sub(/[*+]+/, "", r); printf "%s@%.0f\n", $1, r; exit } }'
}

# Waits until the desktop is back at WIDTHxHEIGHT: the program, or after a
# crash its display guard, has restored it.
wait_desktop() {
    local want=$1 deadline=$(( $(now) + 50 ))
    until [ "$(desktop_mode)" = "$want" ] && [ "$(active_mode)" = "$want@60" ]; do
        [ "$(now)" -lt "$deadline" ] || fail "the desktop stayed at $(desktop_mode) ($(active_mode)), not $want"
        sleep 0.1
    done
}

# The window that has the keyboard focus.
focused_window() { printf '0x%x\n' "$(xdotool getwindowfocus)"; }
