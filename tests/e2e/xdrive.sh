# SPDX-License-Identifier: GPL-3.0-or-later
# Driving the game on a private display server with synthetic input (XTest, through xdotool)
# and reading the screen back (pokkel_screenprobe). Sourced by the end-to-end test and by
# tools/screenshot. Every wait polls for a condition until a generous deadline; nothing sleeps
# for a fixed time to let the game "catch up".
#
# Servers (xd_start_server):
#   bare     Xvfb alone: the game's X window is grabbed and driven directly
#   x11      Xvfb with the openbox window manager: the whole screen is grabbed
#   wayland  Weston nested in Xvfb, the game a Wayland client: Weston's output window is
#            grabbed and driven; the game's window, menus and dialogs are found in it by pixels
#   mutter   the same with GNOME's compositor, Mutter: nested in Xvfb up to Mutter 48; later
#            ones run headless, their screen shown on the Xvfb by their development kit
#   sway     the same with sway, nested in Xvfb through wlroots' X11 back end; sway refuses to
#            run as root, so as root it runs as the unprivileged user nobody
#   labwc    the same with labwc, also wlroots-based
#   kwin-wayland  the same with KDE's KWin, on a private session bus
#   kwin-x11 Xvfb with KWin as its window manager, on a private session bus
#   xfwm4    Xvfb with Xfce's window manager, xfwm4, on a private session bus
# In every case SCREEN is the X window the probe grabs (the root window under Mutter's
# development kit), and the coordinates the probe answers are those of SCREEN, which the clicks
# use as they are. XD_SERVER is what the game speaks (bare, x11 or wayland), XD_COMPOSITOR the
# Wayland compositor (weston, mutter, sway, labwc or kwin), XD_WM the X11 window manager.
# Weston and Mutter leave the title bar to the client, and Qt draws its own (XD_TITLE_H high,
# adding DECORATION_W and DECORATION_H to a window's size); labwc draws its own for the window,
# where the probe finds the light window frame, and so do KWin (on Wayland and X11) and xfwm4;
# sway draws none here. A title bar's maximize button is XD_MAXIMIZE_DX left of the frame's right
# edge, XD_MAXIMIZE_DY below its top; 0 where the title bar shows none on the fixed-size game.
# XD_FOLLOW_MOUSE=yes gives sway and labwc the keyboard focus following the pointer.
#
# Needs: PROBE (the pokkel_screenprobe binary), XD_TMP (a scratch directory). A missing tool
# ends the script with status 77 (skipped), naming the package that brings it.

source "$(dirname "${BASH_SOURCE[0]}")/../support/children.sh"

XD_TIMEOUT=${XD_TIMEOUT:-60} # seconds for any single condition
XD_SCREEN_SIZE=${XD_SCREEN_SIZE:-1024x768}
XD_SERVER=bare XD_COMPOSITOR= XD_WM= # XD_WM: the X11 window manager (openbox, kwin or xfwm4)
XD_TITLE_H=0 DECORATION_W=0 DECORATION_H=0 XD_MAXIMIZE_DX=0 XD_MAXIMIZE_DY=0
XD_SCALE=1
XD_SKIPPED=77
XVFB_PID= WM_PID= COMPOSITOR_PID= BUS_PID= GAME_PID= DEVKIT_PID= DEVKIT_START= PIPEWIRE_PID= WIREPLUMBER_PID=
SHORTCUTS_PID=
XD_FOCUS_WINDOW=
XD_MODAL_KEPT=no # see _xd_modal_kept

xd_log() { echo "[$(date +%T)] $*" >&2; }
xd_die() {
    xd_log "FAIL: $*"
    if [[ -n ${SCREEN-} && -n ${DISPLAY-} ]] && "$PROBE" save "$SCREEN" "$XD_TMP/failure.png" 2>/dev/null; then
        echo "--- the screen at the failure: $XD_TMP/failure.png (KEEP=1 keeps it)" >&2
    fi
    if [[ -s $XD_TMP/game.log ]]; then
        echo "--- the game's output:" >&2
        tail -n 40 "$XD_TMP/game.log" >&2
    fi
    if [[ -n $XD_COMPOSITOR && -s $XD_TMP/$XD_COMPOSITOR.log ]]; then
        echo "--- $XD_COMPOSITOR's log:" >&2
        tail -n 40 "$XD_TMP/$XD_COMPOSITOR.log" >&2
    fi
    exit 1
}

# xd_need COMMAND PACKAGE: skips (status 77) where COMMAND is missing; nothing is installed here.
xd_need() {
    command -v "$1" >/dev/null && return 0
    xd_log "SKIP: $1 is not installed; it comes with the Debian package $2, which" \
        "tools/install-deps test installs with the rest of what the suite needs"
    exit "$XD_SKIPPED"
}

# xd_shot NAME: with XD_SHOTS set to a directory, saves the screen there as SERVER-NAME.png.
xd_shot() {
    [[ -n ${XD_SHOTS-} ]] || return 0
    mkdir -p "$XD_SHOTS"
    "$PROBE" save "$SCREEN" "$XD_SHOTS/${XD_COMPOSITOR:-$XD_SERVER}-$1.png" 2>/dev/null || true
}

# Whether the game, where one was started, still runs.
_xd_game_runs() { [[ -z $GAME_PID ]] || child_running "$GAME_PID"; }

# xd_until SECONDS DESCRIPTION COMMAND...: runs COMMAND until it succeeds. The game is asked
# before COMMAND, so that a game that ends while COMMAND runs (COMMAND may wait for just that)
# gets one more try.
xd_until() {
    local limit=$1 what=$2 runs
    shift 2
    local end=$((SECONDS + limit))
    while :; do
        runs=1
        _xd_game_runs || runs=0
        "$@" && return 0
        ((runs)) || xd_die "the game ended while waiting for $what"
        ((SECONDS < end)) || xd_die "gave up after ${limit}s waiting for $what"
        sleep 0.05
    done
}

# xd_until_quiet SECONDS COMMAND...: like xd_until, but gives up without failing.
xd_until_quiet() {
    local end=$((SECONDS + $1)) runs
    shift
    while :; do
        runs=1
        _xd_game_runs || runs=0
        "$@" && return 0
        ((runs && SECONDS < end)) || return 1
        sleep 0.05
    done
}

xd_start_xvfb() { # [SIZE]: the screen's, XD_SCREEN_SIZE unless told
    xd_need Xvfb xvfb
    xd_need xdotool xdotool
    xd_need xwininfo x11-utils
    local fdfile=$XD_TMP/displayfd
    : >"$fdfile"
    # -displayfd picks a free display number and writes it once the server is ready;
    # 96 dpi keeps Qt from scaling the window by a fraction.
    Xvfb -displayfd 9 -screen 0 "${1:-$XD_SCREEN_SIZE}x24" -dpi 96 -nolisten tcp -noreset \
        9>"$fdfile" >"$XD_TMP/xvfb.log" 2>&1 &
    XVFB_PID=$!
    xd_until 30 "Xvfb to start" grep -q '[0-9]' "$fdfile"
    export DISPLAY=:$(tr -dc 0-9 <"$fdfile")
    xd_log "Xvfb on $DISPLAY"
}

_xd_wm_running() {
    local id
    id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 1
    [[ $id =~ \#\ (0x[0-9a-f]+) ]] && xprop -id "${BASH_REMATCH[1]}" _NET_WM_NAME >/dev/null 2>&1
}

xd_start_openbox() {
    xd_need openbox openbox
    openbox --sm-disable >"$XD_TMP/openbox.log" 2>&1 &
    WM_PID=$!
    xd_until "$XD_TIMEOUT" "openbox to manage the screen" _xd_wm_running
    SCREEN=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
    xd_log "openbox runs, pid $WM_PID"
}

# KWin as the window manager of the Xvfb, on a private session bus and with a home of its own
# (see _xd_kde_home), Breeze drawing the frames. Its compositing is off: it would draw through
# OpenGL on Mesa's software renderer, and the screen is read back pixel for pixel.
xd_start_kwin_x11() {
    xd_need kwin_x11 kwin-x11
    _xd_private_bus
    _xd_kde_home
    _xd_kde_shortcuts
    env "${xd_kde_env[@]}" KWIN_COMPOSE=N kwin_x11 >"$XD_TMP/kwin.log" 2>&1 &
    WM_PID=$!
    xd_until "$XD_TIMEOUT" "KWin to manage the screen" _xd_wm_running
    SCREEN=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
    xd_log "KWin (X11) runs, pid $WM_PID, session bus pid $BUS_PID"
}

# KDE's daemon of global shortcuts, which KWin on X11 asks for its keys (Alt+F3, Meta+PgUp): KWin
# 5's is started by the session bus when asked for; KWin 6's, kglobalacceld, by Plasma's session,
# and here on the private bus before KWin. Without it KWin would answer none of its keys.
_xd_bus_has() { # NAME
    env DBUS_SESSION_BUS_ADDRESS="$XD_BUS_ADDRESS" dbus-send --session --print-reply \
        --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
        string:"$1" 2>/dev/null | grep -q 'boolean true'
}
_xd_kde_shortcuts() {
    local autostart=/etc/xdg/autostart/kglobalacceld.desktop daemon
    if [[ -f $autostart ]]; then
        daemon=$(sed -n 's/^Exec=//p' "$autostart" | head -n 1)
        env "${xd_kde_env[@]}" "$daemon" >"$XD_TMP/kglobalacceld.log" 2>&1 &
        SHORTCUTS_PID=$!
        xd_until "$XD_TIMEOUT" "KDE's shortcuts daemon on the session bus" _xd_bus_has org.kde.kglobalaccel
    elif ! env DBUS_SESSION_BUS_ADDRESS="$XD_BUS_ADDRESS" dbus-send --session --print-reply \
        --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.ListActivatableNames |
        grep -q '"org.kde.kglobalaccel"'; then
        xd_log "SKIP: KDE's shortcuts daemon is not installed, and KWin would answer none of its keys;" \
            "it comes with the Debian package kglobalacceld (Debian 13 and later), which tools/install-deps test installs"
        exit "$XD_SKIPPED"
    fi
}

# Xfce's window manager, xfwm4, on a private session bus and with a home of its own: its settings
# come from Xfce's settings daemon, which the bus starts on demand and which then keeps them in
# that home. Its compositor is off (see KWin's).
xd_start_xfwm4() {
    xd_need xfwm4 xfwm4
    _xd_private_bus
    local home=$XD_TMP/home
    env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_CACHE_HOME="$home/.cache" DBUS_SESSION_BUS_ADDRESS="$XD_BUS_ADDRESS" \
        xfwm4 --compositor=off >"$XD_TMP/xfwm4.log" 2>&1 &
    WM_PID=$!
    xd_until "$XD_TIMEOUT" "xfwm4 to manage the screen" _xd_wm_running
    SCREEN=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
    xd_log "xfwm4 runs, pid $WM_PID, session bus pid $BUS_PID"
}

# Keeps the first of the windows found, one a line, in SCREEN; fails when none was. (Taken here
# rather than by a "| head -n 1": see README, "SIGPIPE".)
_xd_first_screen() {
    SCREEN=${SCREEN%%$'\n'*}
    [[ -n $SCREEN ]]
}

# Weston's output window, by its class (xdotool does not see its name): sets SCREEN.
_xd_weston_window() {
    SCREEN=$(xwininfo -root -children 2>/dev/null |
        sed -n 's/^ *\(0x[0-9a-f]*\) .*("weston-[0-9]*" "Weston Compositor").*/\1/p')
    _xd_first_screen
}

# Weston in a window of its own on the Xvfb, with a private runtime directory and socket; no
# panel, and a background that is neither black (the holes) nor light (the windows). No
# animations: a window caught zooming and fading in would give a dimmed, shrunken picture of the
# field to compare every later look with.
xd_start_weston() {
    xd_need weston weston
    local runtime=$XD_TMP/runtime
    mkdir -m 0700 "$runtime"
    XD_WAYLAND_SOCKET=pokkel-e2e-$$
    cat >"$XD_TMP/weston.ini" <<EOF
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff304860
locking=false
animation=none
close-animation=none
startup-animation=none
EOF
    XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --use-pixman \
        --socket="$XD_WAYLAND_SOCKET" --idle-time=0 --config="$XD_TMP/weston.ini" \
        --width="${XD_SCREEN_SIZE%x*}" --height="${XD_SCREEN_SIZE#*x}" \
        --log="$XD_TMP/weston.log" >>"$XD_TMP/weston.log" 2>&1 &
    COMPOSITOR_PID=$!
    xd_until "$XD_TIMEOUT" "Weston's socket" test -S "$runtime/$XD_WAYLAND_SOCKET"
    xd_until "$XD_TIMEOUT" "Weston's output window" _xd_weston_window
    _xd_wayland_client "$runtime"
    xd_log "Weston runs, pid $COMPOSITOR_PID, output window $SCREEN, socket $XD_WAYLAND_SOCKET"
}

# Mutter's output window in its nested mode, by its name: sets SCREEN.
_xd_mutter_window() {
    SCREEN=$(xwininfo -root -children 2>/dev/null |
        sed -n 's/^ *\(0x[0-9a-f]*\) "mutter": .*/\1/p')
    _xd_first_screen
}

# GNOME's compositor, Mutter, a Wayland compositor only (no Xwayland), with a private runtime
# directory and socket. It stops at start-up without a session bus, so it gets a private one;
# GNOME's default settings rather than the user's; no animations (see Weston's). No GNOME Shell:
# no panel, and the background is Mutter's own dark blue. Up to Mutter 48 it runs in a window of
# its own on the Xvfb (its nested mode); later ones have no nested mode, and their development
# kit shows them there instead.
xd_start_mutter() {
    xd_need mutter mutter
    xd_need dbus-daemon dbus-daemon
    local runtime=$XD_TMP/runtime bus
    mkdir -m 0700 "$runtime"
    XD_WAYLAND_SOCKET=pokkel-e2e-$$
    # The daemon stays the script's child, so the pid it is later ended by is its own; it prints
    # its address once it listens. Its socket lies in the scratch directory, which goes even if
    # the daemon does not leave tidily.
    : >"$XD_TMP/bus"
    dbus-daemon --session --address="unix:path=$runtime/bus" --nofork --nosyslog \
        --print-address=1 >"$XD_TMP/bus" 2>"$XD_TMP/bus.log" &
    BUS_PID=$!
    xd_until "$XD_TIMEOUT" "the session bus's address" grep -q '^unix:' "$XD_TMP/bus"
    mapfile -t bus <"$XD_TMP/bus"
    xd_mutter_env=(XDG_RUNTIME_DIR="$runtime" DBUS_SESSION_BUS_ADDRESS="${bus[0]}"
        GSETTINGS_BACKEND=memory MUTTER_DEBUG_DISABLE_ANIMATIONS=1)
    if _xd_mutter_nests; then
        _xd_mutter_nested
    else
        _xd_mutter_devkit
    fi
    xd_until "$XD_TIMEOUT" "Mutter's socket" test -S "$runtime/$XD_WAYLAND_SOCKET"
    _xd_wayland_client "$runtime"
    xd_log "Mutter runs, pid $COMPOSITOR_PID, output window $SCREEN, socket $XD_WAYLAND_SOCKET, session bus pid $BUS_PID"
}

# Whether the installed Mutter has a nested mode: those older than mutter_unnested
# (tools/requirements.sh) have one; later ones are run headless under their development kit,
# which tools/install-deps installs by the same version.
_xd_mutter_nests() {
    local version
    version=$(LC_ALL=C mutter --version 2>&1) || xd_die "mutter --version failed: $version"
    # shellcheck source=tools/requirements.sh
    source "$(dirname "${BASH_SOURCE[0]}")/../../tools/requirements.sh"
    older_than "${version##* }" "$mutter_unnested"
}

# Mutter nested in a window of its own, the output sized by its debug variable.
_xd_mutter_nested() {
    env "${xd_mutter_env[@]}" MUTTER_DEBUG_DUMMY_MODE_SPECS="$XD_SCREEN_SIZE" \
        mutter --nested --wayland --no-x11 --wayland-display="$XD_WAYLAND_SOCKET" \
        >"$XD_TMP/mutter.log" 2>&1 &
    COMPOSITOR_PID=$!
    xd_until "$XD_TIMEOUT" "Mutter's output window" _xd_mutter_window
}

# Mutter without a screen (headless) under its development kit: the kit's window, on the Xvfb,
# shows a monitor of Mutter's that follows the window's size, through a screen cast (PipeWire,
# whose session manager links the stream), and passes the pointer and keys on to Mutter
# (remote desktop). The window is sized and moved so that the monitor in it, of XD_SCREEN_SIZE,
# lies in the top left corner of the Xvfb's screen, the kit's title bar and border off its
# edges: the root window is SCREEN then, and its coordinates are Mutter's. PipeWire and
# WirePlumber are private to the test, with settings and state in the scratch directory.
_xd_mutter_devkit() {
    xd_need /usr/libexec/mutter-devkit mutter-dev-bin
    xd_need pipewire pipewire
    xd_need wireplumber wireplumber
    xd_need dbus-send dbus-bin
    xd_mutter_env+=(PIPEWIRE_RUNTIME_DIR="$XD_TMP/runtime" XDG_CONFIG_HOME="$XD_TMP/config"
        XDG_STATE_HOME="$XD_TMP/state")
    _xd_wireplumber_settings
    _xd_start_pipewire
    _xd_start_wireplumber
    _xd_start_mutter_devkit
    xd_until "$XD_TIMEOUT" "Mutter's development kit's window" _xd_devkit_window
    _xd_devkit_process
    _xd_devkit_fit
    SCREEN=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
}

# WirePlumber's settings in the scratch directory (XDG_CONFIG_HOME): no sound or video devices.
_xd_wireplumber_settings() {
    local conf=$XD_TMP/config/wireplumber/wireplumber.conf.d
    mkdir -p "$conf"
    printf '%s\n' 'wireplumber.profiles = {' '  main = {' '    monitor.alsa = disabled' \
        '    monitor.alsa-midi = disabled' '    monitor.bluez = disabled' \
        '    monitor.bluez-midi = disabled' '    monitor.libcamera = disabled' \
        '    monitor.v4l2 = disabled' '  }' '}' >"$conf/pokkel-e2e.conf"
}

_xd_start_pipewire() {
    env -u PIPEWIRE_REMOTE "${xd_mutter_env[@]}" pipewire >"$XD_TMP/pipewire.log" 2>&1 &
    PIPEWIRE_PID=$!
    xd_until "$XD_TIMEOUT" "PipeWire's socket" test -S "$XD_TMP/runtime/pipewire-0"
}

_xd_start_wireplumber() {
    env -u PIPEWIRE_REMOTE "${xd_mutter_env[@]}" wireplumber >"$XD_TMP/wireplumber.log" 2>&1 &
    WIREPLUMBER_PID=$!
}

# The kit is Mutter's child, shown on the display Mutter was started with: the Xvfb, never a
# Wayland session the test may run in. It draws with cairo: no OpenGL through Mesa's software
# renderer for a picture shown pixel for pixel.
_xd_start_mutter_devkit() {
    env -u PIPEWIRE_REMOTE -u WAYLAND_DISPLAY "${xd_mutter_env[@]}" GDK_BACKEND=x11 GSK_RENDERER=cairo \
        mutter --devkit --wayland --no-x11 --wayland-display="$XD_WAYLAND_SOCKET" \
        >"$XD_TMP/mutter.log" 2>&1 &
    COMPOSITOR_PID=$!
}

# The kit's window, by its class (its title is translated): sets XD_FOCUS_WINDOW.
_xd_devkit_window() {
    XD_FOCUS_WINDOW=$(xdotool search --onlyvisible --class '^mutter-devkit$' 2>/dev/null) || true
    XD_FOCUS_WINDOW=${XD_FOCUS_WINDOW%%$'\n'*}
    [[ -n $XD_FOCUS_WINDOW ]]
}

# The kit's process, by its window: DEVKIT_PID and DEVKIT_START. The kit leaves Mutter's session,
# so it is no child of this script and outlives Mutter; xd_stop ends it by its number, as long as
# that is still the process that started at DEVKIT_START.
_xd_devkit_process() {
    if ! DEVKIT_PID=$(xdotool getwindowpid "$XD_FOCUS_WINDOW" 2>/dev/null) ||
        ! DEVKIT_START=$(process_start "$DEVKIT_PID"); then
        xd_die "the development kit's window $XD_FOCUS_WINDOW names no running process"
    fi
}

# The size of Mutter's only monitor, "WIDTH HEIGHT": its mode's, the first numbers in the
# monitors' state that Mutter tells on the session bus.
_xd_mutter_monitor_size() {
    env "${xd_mutter_env[@]}" dbus-send --session --print-reply \
        --dest=org.gnome.Mutter.DisplayConfig /org/gnome/Mutter/DisplayConfig \
        org.gnome.Mutter.DisplayConfig.GetCurrentState 2>/dev/null |
        awk '$1 == "int32" && n < 2 { size = size (n++ ? " " : "") $2 } END { if (n == 2) print size }'
}

# Mutter's monitor and the kit's window: prints "MONITOR_WIDTH MONITOR_HEIGHT X Y WIDTH HEIGHT".
_xd_devkit_figures() {
    local monitor geometry X='' Y='' WIDTH='' HEIGHT=''
    monitor=$(_xd_mutter_monitor_size)
    [[ -n $monitor ]] || return 1
    geometry=$(xdotool getwindowgeometry --shell "$XD_FOCUS_WINDOW" 2>/dev/null) || return 1
    eval "$(grep -E '^(X|Y|WIDTH|HEIGHT)=-?[0-9]+$' <<<"$geometry")"
    [[ -n $HEIGHT ]] || return 1
    echo "$monitor $X $Y $WIDTH $HEIGHT"
}

# The monitor follows the window's size a moment later: figures count once two readings in a row
# agree (XD_DEVKIT_FIGURES, "" before the first).
_xd_devkit_settled() {
    local was=$XD_DEVKIT_FIGURES
    XD_DEVKIT_FIGURES=$(_xd_devkit_figures) || return 1
    [[ $XD_DEVKIT_FIGURES == "$was" ]]
}
# Settled figures with a monitor of another size than "WIDTH HEIGHT".
_xd_devkit_monitor_left() {
    _xd_devkit_settled && [[ ${XD_DEVKIT_FIGURES% * * * *} != "$1" ]]
}
_xd_devkit_window_at() { # X Y
    local figures x y
    figures=$(_xd_devkit_figures) || return 1
    read -r _ _ x y _ <<<"$figures"
    ((x == $1 && y == $2))
}

# Sizes the kit's window so that its monitor gets the screen's size, and moves it so that the
# monitor lies on the screen. The title bar and the border, the window's size less the
# monitor's, stay outside the screen: the border is as wide at the bottom as at either side, the
# title bar above. The window is sized only from settled figures and only when the monitor is
# not of the screen's size, and then once more at most where the kit's border changed with it.
_xd_devkit_fit() {
    local width=${XD_SCREEN_SIZE%x*} height=${XD_SCREEN_SIZE#*x} mw mh x y w h sizings
    XD_DEVKIT_FIGURES=
    xd_until "$XD_TIMEOUT" "Mutter's monitor and the development kit's window to hold still" \
        _xd_devkit_settled
    for ((sizings = 0; ; ++sizings)); do
        read -r mw mh x y w h <<<"$XD_DEVKIT_FIGURES"
        ((mw != width || mh != height)) || break
        ((sizings < 2)) ||
            xd_die "Mutter's monitor is ${mw}x$mh, not $XD_SCREEN_SIZE, with the development kit's window sized $sizings times, now ${w}x$h"
        xdotool windowsize "$XD_FOCUS_WINDOW" $((width + w - mw)) $((height + h - mh))
        xd_until "$XD_TIMEOUT" "Mutter's monitor to follow the development kit's window from ${mw}x$mh" \
            _xd_devkit_monitor_left "$mw $mh"
    done
    local left=$(((mw - w) / 2))
    local top=$((mh - h - left))
    ((x == left && y == top)) && return 0
    xdotool windowmove -- "$XD_FOCUS_WINDOW" "$left" "$top"
    xd_until "$XD_TIMEOUT" "the development kit's window at ($left, $top)" _xd_devkit_window_at "$left" "$top"
}

# sway's output window, the only one on the Xvfb, of the screen's size (wlroots fails to name
# it where no window manager runs): sets SCREEN.
_xd_sway_window() {
    SCREEN=$(xwininfo -root -children 2>/dev/null |
        sed -n "s/^ *\(0x[0-9a-f]*\) .* ${XD_SCREEN_SIZE}+0+0 .*/\1/p")
    _xd_first_screen
}

_xd_sway_socket() {
    local s
    for s in "$1"/wayland-[0-9]; do
        [[ -S $s ]] && XD_WAYLAND_SOCKET=${s##*/} && return 0
    done
    return 1
}

# sway in a window of its own on the Xvfb, with a private runtime directory and a configuration
# of its own: no bar, no borders (the game's windows are then their client areas, as the probe
# finds them), the background neither black nor light, and Super+F for full screen as in sway's
# own configuration. As root it runs as nobody, whose runtime
# directory that is.
xd_start_sway() {
    xd_need sway sway
    local runtime=$XD_TMP/runtime prefix=()
    mkdir -m 0700 "$runtime"
    printf '%s\n' 'xwayland disable' 'output * background #304860 solid_color' 'default_border none' \
        'default_floating_border none' "focus_follows_mouse ${XD_FOLLOW_MOUSE:-no}" \
        'bindsym Mod4+f fullscreen toggle' \
        >"$XD_TMP/sway.conf"
    if ((EUID == 0)); then
        chmod 0755 "$XD_TMP"
        chmod 0644 "$XD_TMP/sway.conf"
        chown nobody:nogroup "$runtime"
        prefix=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" HOME="$runtime" WLR_BACKENDS=x11 \
        WLR_RENDERER=pixman WLR_X11_OUTPUTS=1 \
        "${prefix[@]}" sway --config "$XD_TMP/sway.conf" >"$XD_TMP/sway.log" 2>&1 &
    COMPOSITOR_PID=$!
    xd_until "$XD_TIMEOUT" "sway's socket" _xd_sway_socket "$runtime"
    xd_until "$XD_TIMEOUT" "sway's output window" _xd_sway_window
    _xd_wayland_client "$runtime"
    xd_log "sway runs, pid $COMPOSITOR_PID, output window $SCREEN, socket $XD_WAYLAND_SOCKET"
}

# labwc in a window of its own on the Xvfb, wlroots' X11 back end as under sway (its output
# window and socket are found the same way), with a private runtime directory and a configuration
# directory of its own (-C: rc.xml, and no autostart, so no panel and no wallpaper program).
# labwc draws the game's title bar and borders itself, here with square corners (the probe finds
# a window by its light edges, which rounded ones would cut short); it has no window animations
# to turn off.
xd_start_labwc() {
    xd_need labwc labwc
    xd_need swaybg swaybg
    local runtime=$XD_TMP/runtime config=$XD_TMP/labwc
    mkdir -m 0700 "$runtime"
    mkdir "$config"
    cat >"$config/rc.xml" <<EOF
<?xml version="1.0"?>
<labwc_config>
  <theme><cornerRadius>0</cornerRadius></theme>
  <focus><followMouse>${XD_FOLLOW_MOUSE:-no}</followMouse></focus>
</labwc_config>
EOF
    printf '%s\n' 'swaybg -c "#304860" &' >"$config/autostart"
    env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" HOME="$runtime" WLR_BACKENDS=x11 \
        WLR_RENDERER=pixman WLR_X11_OUTPUTS=1 \
        labwc -C "$config" >"$XD_TMP/labwc.log" 2>&1 &
    COMPOSITOR_PID=$!
    xd_until "$XD_TIMEOUT" "labwc's socket" _xd_sway_socket "$runtime"
    xd_until "$XD_TIMEOUT" "labwc's output window" _xd_sway_window
    _xd_wayland_client "$runtime"
    xd_log "labwc runs, pid $COMPOSITOR_PID, output window $SCREEN, socket $XD_WAYLAND_SOCKET"
}

# A session bus of the test's own (KWin and xfwm4 ask it for their settings and register there):
# sets BUS_PID and XD_BUS_ADDRESS. The daemon stays the script's child, so that it is ended by its
# own pid; its socket lies in the scratch directory. The services it starts on demand (Xfce's
# settings daemon, KDE's shortcuts daemon, the accessibility bus) get the home in the scratch
# directory too, and end with the bus.
_xd_private_bus() {
    xd_need dbus-daemon dbus-daemon
    local address home=$XD_TMP/home
    mkdir -p "$home/.config" "$home/.local/share" "$home/.cache"
    : >"$XD_TMP/bus"
    env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_CACHE_HOME="$home/.cache" \
        dbus-daemon --session --address="unix:path=$XD_TMP/bus-socket" --nofork --nosyslog \
        --print-address=1 >"$XD_TMP/bus" 2>"$XD_TMP/bus.log" &
    BUS_PID=$!
    xd_until "$XD_TIMEOUT" "the session bus's address" grep -q '^unix:' "$XD_TMP/bus"
    read -r address <"$XD_TMP/bus"
    XD_BUS_ADDRESS=$address
}

# KDE's settings for KWin, in a home of the test's own: the defaults a new Plasma user has, but
# no animations (a window caught fading in would give a dimmed picture of the field to compare
# every later look with), and English texts (kwin.sh picks menu entries by their keys). Sets
# xd_kde_env.
_xd_kde_home() {
    local home=$XD_TMP/home
    printf '%s\n' '[KDE]' 'AnimationDurationFactor=0' >"$home/.config/kdeglobals"
    xd_kde_env=(HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
        XDG_CACHE_HOME="$home/.cache" DBUS_SESSION_BUS_ADDRESS="$XD_BUS_ADDRESS"
        KDE_FULL_SESSION=true XDG_CURRENT_DESKTOP=KDE LC_ALL=C.UTF-8 LANGUAGE=C)
}

# KWin's output window in its X11 windowed mode, by its title ("KDE Wayland Compositor", then the
# socket and a hint on grabbing the input): sets SCREEN.
_xd_kwin_window() {
    SCREEN=$(xwininfo -root -children 2>/dev/null |
        sed -n 's/^ *\(0x[0-9a-f]*\) "KDE Wayland Compositor.*/\1/p')
    _xd_first_screen
}

# KWin's Breeze title bar over the client area, with no border at the sides or the bottom (on
# Wayland a window on the screen is that much larger than its client area). Its height follows
# Breeze's version and the title's font (37 pixels in 5.27, 35 in 6.3): it is measured on the
# game's window, see _xd_kwin_title. Breeze shows no maximize button on a window that cannot be
# maximized (XD_MAXIMIZE_DX 0 says so); a double click on the title bar and KWin's keys are the
# ways to ask to maximize it then.
_xd_kwin_decoration() {
    XD_TITLE_H=0 XD_MAXIMIZE_DX=0 XD_MAXIMIZE_DY=0
}

# Breeze paints its title bar in a light colour of its own, apart from the game's light grey:
# the rows of the top row's colour, away from the title's text and buttons.
_xd_kwin_title() {
    local rows
    rows=$("$PROBE" band "$SCREEN" $((FRAME_X + FRAME_W / 4)) "$FRAME_Y" 2>/dev/null) || return 1
    ((rows >= 20 && rows <= $(xd_px 60))) || return 1 # not drawn yet (KWin scales it on Wayland)
    XD_TITLE_H=$rows
    if [[ $XD_SERVER == wayland ]]; then DECORATION_H=$XD_TITLE_H; fi
}

# xfwm4's default theme: a light title bar 28 pixels high over the client area and a light border
# 4 pixels wide at the sides and the bottom, inside a dark line; no maximize button on a window
# that cannot be maximized.
_xd_xfwm4_decoration() {
    XD_TITLE_H=28 DECORATION_W=8 DECORATION_H=32 XD_MAXIMIZE_DX=0 XD_MAXIMIZE_DY=0
}

# KDE's compositor, KWin, as a Wayland compositor in a window of its own on the Xvfb (its X11
# windowed mode), no Xwayland, on a private session bus and with a private runtime directory,
# socket and home. It draws the title bars itself, with KDE's Breeze decoration; no Plasma shell,
# so no panel and a black background. It paints with QPainter: no OpenGL through Mesa's software
# renderer for a picture compared pixel for pixel. Debian gives kwin_wayland a file capability
# (to raise its limits); where the capability is outside the bounding set, as in a container,
# the kernel refuses to run it at all, and a copy without the capability runs instead.
xd_start_kwin_wayland() {
    xd_need kwin_wayland kwin-wayland
    local runtime=$XD_TMP/runtime kwin
    mkdir -m 0700 "$runtime"
    XD_WAYLAND_SOCKET=pokkel-e2e-$$
    kwin=$(command -v kwin_wayland)
    if ! "$kwin" --version >/dev/null 2>&1; then
        cp "$kwin" "$XD_TMP/kwin_wayland"
        kwin=$XD_TMP/kwin_wayland
    fi
    _xd_private_bus
    _xd_kde_home
    env -u WAYLAND_DISPLAY "${xd_kde_env[@]}" XDG_RUNTIME_DIR="$runtime" KWIN_COMPOSE=Q \
        "$kwin" --x11-display "$DISPLAY" --socket "$XD_WAYLAND_SOCKET" \
        --width "${XD_SCREEN_SIZE%x*}" --height "${XD_SCREEN_SIZE#*x}" \
        >"$XD_TMP/kwin.log" 2>&1 &
    COMPOSITOR_PID=$!
    xd_until "$XD_TIMEOUT" "KWin's socket" test -S "$runtime/$XD_WAYLAND_SOCKET"
    xd_until "$XD_TIMEOUT" "KWin's output window" _xd_kwin_window
    _xd_wayland_client "$runtime"
    xd_log "KWin (Wayland) runs, pid $COMPOSITOR_PID, output window $SCREEN, socket $XD_WAYLAND_SOCKET, session bus pid $BUS_PID"
}

# xd_qt_since MAJOR MINOR: whether the Qt libraries that the game runs with (the probe's) are of
# that version or later.
xd_qt_since() {
    local major minor
    XD_QT_VERSION=$("$PROBE" qt-version) || xd_die "the screen probe cannot tell Qt's version"
    IFS=. read -r major minor _ <<<"$XD_QT_VERSION"
    ((major > $1 || (major == $1 && minor >= $2)))
}

# xd_wayland_offers GLOBAL: whether the running compositor offers that interface.
xd_wayland_offers() {
    local globals
    xd_need wayland-info wayland-utils
    globals=$(env WAYLAND_DISPLAY="$XD_WAYLAND_SOCKET" XDG_RUNTIME_DIR="$XD_TMP/runtime" wayland-info 2>&1) ||
        xd_die "wayland-info failed: $globals"
    [[ $globals == *"'$1'"* ]]
}

# XD_MODAL_KEPT=yes: the compositor keeps the game's modal dialog over the game itself. Qt from 6.8
# on tells a compositor that offers xdg_wm_dialog_v1 which of its windows are modal dialogs. KWin
# (6 and later) and Mutter (46 and later) then activate the dialog where the blocked window is
# clicked, and the game is never activated while the dialog shows; labwc marks the dialog but
# still activates the window clicked.
_xd_modal_kept() {
    XD_MODAL_KEPT=no
    [[ $XD_COMPOSITOR == kwin || $XD_COMPOSITOR == mutter ]] || return 0
    xd_qt_since 6 8 && xd_wayland_offers xdg_wm_dialog_v1 || return 0
    XD_MODAL_KEPT=yes
    xd_log "the compositor offers xdg_wm_dialog_v1, which Qt $XD_QT_VERSION speaks: it keeps modal dialogs over their windows"
}

# KWin's output at SCALE, as Plasma's display settings set it: through kscreen-doctor, which
# speaks KWin's output-management protocol and ends once KWin applied the change. Games started
# from then on are drawn at that scale; with Qt 6.5 and later, which speak
# wp_fractional_scale_v1, at a fractional scale too, in as many device pixels.
xd_kwin_output_scale() { # SCALE
    local out
    out=$(env "${xd_kde_env[@]}" WAYLAND_DISPLAY="$XD_WAYLAND_SOCKET" XDG_RUNTIME_DIR="$XD_TMP/runtime" \
        QT_QPA_PLATFORM=wayland kscreen-doctor "output.1.scale.$1" 2>&1) ||
        xd_die "kscreen-doctor did not set KWin's output to scale $1: $out"
}

# The compositor's output window takes the keys, and the game is started as its client.
_xd_wayland_client() { # RUNTIME_DIRECTORY
    _xd_modal_kept
    # XTest's keys go to the window with the X focus: the compositor's (Mutter's kit's).
    xdotool windowfocus "${XD_FOCUS_WINDOW:-$SCREEN}"
    xd_game_env=(QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$XD_WAYLAND_SOCKET"
        XDG_RUNTIME_DIR="$1" QT_WAYLAND_DECORATION=bradient QT_QPA_PLATFORMTHEME=
        SDL_AUDIODRIVER=dummy)
    # Under the leak checker: Qt's EGL set-up loads Mesa's driver and unloads it again, and what
    # it leaves behind would be blamed on an unknown module, past every suppression, unless the
    # allocations' stacks are unwound in full.
    if [[ -n ${ASAN_OPTIONS-} ]]; then
        xd_game_env+=(ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0")
    fi
}

# xd_start_server bare|x11|wayland|mutter|sway|labwc|kwin-wayland|kwin-x11|xfwm4
xd_start_server() {
    case $1 in
    bare | x11) XD_SERVER=$1 XD_COMPOSITOR= XD_WM= ;;
    wayland) XD_SERVER=wayland XD_COMPOSITOR=weston ;;
    mutter) XD_SERVER=wayland XD_COMPOSITOR=mutter ;;
    sway) XD_SERVER=wayland XD_COMPOSITOR=sway ;;
    labwc) XD_SERVER=wayland XD_COMPOSITOR=labwc ;;
    kwin-wayland) XD_SERVER=wayland XD_COMPOSITOR=kwin ;;
    kwin-x11) XD_SERVER=x11 XD_COMPOSITOR= XD_WM=kwin ;;
    xfwm4) XD_SERVER=x11 XD_COMPOSITOR= XD_WM=xfwm4 ;;
    *) xd_die "unknown server $1" ;;
    esac
    XD_TITLE_H=0 DECORATION_W=0 DECORATION_H=0 XD_MAXIMIZE_DX=0 XD_MAXIMIZE_DY=0
    local xvfb_size=$XD_SCREEN_SIZE
    # The development kit's window holds Mutter's screen and, off its edges, the kit's title bar
    # and border: the Xvfb's screen leaves room for them, or the kit would shrink its window to
    # fit it.
    if [[ $1 == mutter ]] && ! _xd_mutter_nests; then
        xvfb_size=$((${XD_SCREEN_SIZE%x*} + 100))x$((${XD_SCREEN_SIZE#*x} + 100))
    fi
    if [[ $XD_COMPOSITOR == weston || $XD_COMPOSITOR == mutter ]]; then
        # Qt's bradient title bar: the maximize button left of the close button.
        XD_TITLE_H=30 DECORATION_W=6 DECORATION_H=33 XD_MAXIMIZE_DX=$((8 + 18 + 5 + 9)) XD_MAXIMIZE_DY=15
    elif [[ $XD_COMPOSITOR == labwc ]]; then
        # labwc's own theme: buttons 26 wide, iconify, maximize and close at the right; its grey
        # one-pixel border is outside the frame the probe finds.
        XD_TITLE_H=26 DECORATION_H=26 XD_MAXIMIZE_DX=$((26 + 13)) XD_MAXIMIZE_DY=13
    elif [[ $XD_COMPOSITOR == kwin || $XD_WM == kwin ]]; then
        _xd_kwin_decoration
    elif [[ $XD_WM == xfwm4 ]]; then
        _xd_xfwm4_decoration
    fi
    xd_game_env=(QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= SDL_AUDIODRIVER=dummy)
    xd_start_xvfb "$xvfb_size"
    case $1 in
    x11)
        XD_WM=openbox
        xd_start_openbox
        ;;
    wayland) xd_start_weston ;;
    mutter) xd_start_mutter ;;
    sway) xd_start_sway ;;
    labwc) xd_start_labwc ;;
    kwin-wayland) xd_start_kwin_wayland ;;
    kwin-x11) xd_start_kwin_x11 ;;
    xfwm4) xd_start_xfwm4 ;;
    esac
}

xd_stop() {
    end_child "${XD_WATCH_PID-}"
    end_child "$GAME_PID"
    end_child "$COMPOSITOR_PID"
    end_process "$DEVKIT_PID" "$DEVKIT_START"
    end_child "$WIREPLUMBER_PID"
    end_child "$PIPEWIRE_PID"
    end_child "$WM_PID"
    end_child "$SHORTCUTS_PID"
    end_child "$BUS_PID"
    end_child "$XVFB_PID"
    GAME_PID= COMPOSITOR_PID= DEVKIT_PID= DEVKIT_START= WIREPLUMBER_PID= PIPEWIRE_PID= BUS_PID= WM_PID= XVFB_PID=
    SHORTCUTS_PID=
    return 0
}

# The environment a desktop session would give the game, minus sound hardware.
xd_game_env=(QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= SDL_AUDIODRIVER=dummy)

# xd_window PID TITLE: prints the id of the visible X window of PID with that title.
xd_window() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$2\$" 2>/dev/null); do
        [[ $(xdotool getwindowpid "$id" 2>/dev/null) == "$1" ]] && echo "$id" && return 0
    done
    return 1
}

xd_find_window() { # PID TITLE -> sets WIN
    local pid=$1 title=$2
    xd_until "$XD_TIMEOUT" "a window titled \"$title\"" xd_window "$pid" "$title" >/dev/null
    WIN=$(xd_window "$pid" "$title")
}

# Gives the game's main window the keyboard focus as a user would.
xd_focus() {
    case $XD_SERVER in
    wayland)
        # A press on the status panel activates the window and does nothing else.
        xd_click $((FIELD_X + 100)) $((FIELD_Y - 16))
        ;;
    x11)
        xdotool windowactivate "$1" 2>/dev/null || true
        xd_until "$XD_TIMEOUT" "the keyboard focus on window $1" \
            test "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1"
        ;;
    *)
        xdotool windowfocus "$1"
        xd_until "$XD_TIMEOUT" "the keyboard focus on window $1" \
            test "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1"
        ;;
    esac
}

# The middle of the maximize button of the title bar, Qt's own or the compositor's (see
# XD_MAXIMIZE_DX), on a window whose frame is at LEFT TOP and WIDTH wide: prints "X Y".
xd_maximize_button() { # LEFT TOP WIDTH
    echo "$(($1 + $3 - XD_MAXIMIZE_DX)) $(($2 + XD_MAXIMIZE_DY))"
}

# Scaled from field pixels to device pixels.
xd_px() { echo $((($1 * XD_SCALE100 + 50) / 100)); }
XD_SCALE100=100

# xd_field [SCREEN]: finds the empty field -> FIELD_X FIELD_Y (device pixels of SCREEN), REF
# (its picture), FRAME_X FRAME_Y FRAME_W FRAME_H (the light window around it), MENU_TOP and
# MENU_HEIGHT (the menu bar), xd_hole_xy (the holes), and starts the probe that answers every
# look.
xd_field() {
    [[ -n ${1-} ]] && SCREEN=$1
    XD_SCALE100=$(awk -v s="$XD_SCALE" 'BEGIN { printf "%d", s * 100 + 0.5 }')
    XD_PROBE=("$PROBE" -s "$XD_SCALE")
    REF=$XD_TMP/empty-field.png
    # The reference must show the ground alone. The pointer starts in the middle of the screen,
    # over the centred field, and a compositor that draws it into the picture may or may not have
    # done so by the time of the look: the screen's corner is off the centred window.
    xdotool mousemove 0 0
    xd_until "$XD_TIMEOUT" "the pointer in the corner" eval '[[ $(xdotool getmouselocation) == "x:0 y:0 "* ]]'
    _xd_field_at=
    xd_until "$XD_TIMEOUT" "the empty field with twelve holes, twice at the same place, in its whole window" _xd_field_settled
    ((${#xd_hole_xy[@]})) || xd_holes
    xd_log "playfield at ($FIELD_X, $FIELD_Y) of the screen, window frame ${FRAME_W}x$FRAME_H at ($FRAME_X, $FRAME_Y), menu bar $MENU_HEIGHT high$( ((XD_TITLE_H == 0)) || echo ", title bar $XD_TITLE_H")"
    xd_start_watch
}

# Mutter shows a new window for a frame in the screen's corner before it places it, and may show
# it before its title bar and menu bar are drawn: the field counts as found when two looks in a
# row find it at the same place, with the menu bar above it.
_xd_field_settled() {
    local was=$_xd_field_at
    "${XD_PROBE[@]}" field "$SCREEN" "$REF" >"$XD_TMP/field" 2>/dev/null || return 1
    _xd_field_at=$(<"$XD_TMP/field")
    [[ $_xd_field_at == "$was" ]] || return 1
    read -r FIELD_X FIELD_Y <"$XD_TMP/field"
    xd_frame || return 1
    ((MENU_HEIGHT > 0))
}

# xd_frame: measures the light window around the field, and so the menu bar; fails while KWin's
# title bar is not drawn.
xd_frame() {
    read -r FRAME_X FRAME_Y FRAME_W FRAME_H < <("${XD_PROBE[@]}" frame "$SCREEN" "$FIELD_X" "$FIELD_Y" 2>/dev/null)
    [[ $XD_COMPOSITOR != kwin && $XD_WM != kwin ]] || _xd_kwin_title || return 1
    # Qt's own title bar is of the same light colour as the menu bar.
    MENU_TOP=$((FRAME_Y + XD_TITLE_H))
    MENU_HEIGHT=$((FIELD_Y - $(xd_px 32) - MENU_TOP))
}

# One probe process answers every look of the scene.
xd_start_watch() {
    end_child "${XD_WATCH_PID-}"
    coproc XD_WATCH { exec "${XD_PROBE[@]}" serve "$SCREEN" "$FIELD_X" "$FIELD_Y" "$REF" 2>/dev/null; }
    XD_WATCH_OUT=${XD_WATCH[0]} XD_WATCH_IN=${XD_WATCH[1]}
}

# xd_look: sets HOLES (12 letters), MODE (play/over) and SUM (a fingerprint of the field's
# pixels); XD_LOOK_KEEP keeps the picture.
xd_look() {
    local out
    echo "look ${XD_LOOK_KEEP-}" >&"$XD_WATCH_IN" && read -r -t "$XD_TIMEOUT" out <&"$XD_WATCH_OUT" ||
        xd_die "the screen probe stopped answering"
    [[ $out == none ]] && return 1
    read -r HOLES MODE SUM <<<"$out"
}

# xd_still_picture FILE: saves a picture of the screen once nothing moves on it any more (a
# compositor draws the cursor where the pointer went a little later): one look right after the
# picture finds it unchanged.
_xd_still() {
    "$PROBE" save "$SCREEN" "$1" 2>/dev/null && ! "$PROBE" changed "$SCREEN" "$1" 0 0 0 0 >/dev/null 2>&1
}
xd_still_picture() { xd_until "$XD_TIMEOUT" "a still screen" _xd_still "$1"; }

xd_click() { # X Y on SCREEN
    xdotool mousemove --window "$SCREEN" "$1" "$2" click 1
}

# Somewhere off the window for the pointer, so that the cursor never sits on a hole (on
# Wayland the compositor draws it into the picture). On Wayland the bottom right corner, when
# the main window leaves it free: GNOME 43's Mutter puts the version dialog in the top left
# corner (GNOME 48's over the game), whose frame the cursor would break.
xd_park_pointer() {
    if [[ -z ${XD_PARK-} ]]; then
        local far="$((${XD_SCREEN_SIZE%x*} - 30)) $((${XD_SCREEN_SIZE#*x} - 30))"
        if [[ $XD_SERVER == bare ]]; then
            eval "$(xdotool getwindowgeometry --shell --prefix XD_WIN_ "$WIN")"
            if ((XD_WIN_X > 20 && XD_WIN_Y > 20)); then XD_PARK="2 2"; else XD_PARK="1020 765"; fi
        elif [[ $XD_SERVER == wayland ]] && ((FRAME_X + FRAME_W < ${far% *} - 10 &&
            FRAME_Y + FRAME_H < ${far#* } - 10)); then
            XD_PARK=$far
        elif ((FRAME_Y > 40 && FRAME_X > 40)); then
            XD_PARK="2 2"
        else
            XD_PARK=$far
        fi
    fi
    xdotool mousemove $XD_PARK
}

# The holes' centres in field pixels, "X Y" for each, as the probe knows them.
xd_holes() {
    local all
    all=$("$PROBE" holes) || xd_die "the screen probe does not tell the holes"
    read -r -d '' -a xd_hole_xy <<<"$all" || true
    ((${#xd_hole_xy[@]} == 24)) || xd_die "the screen probe tells ${#xd_hole_xy[@]} numbers for the holes, not 24"
}
xd_hole_xy=()
xd_click_hole() { # HOLE: presses on a mole up in it, in the middle of the hit box above the hole
    xd_click $((FIELD_X + $(xd_px "${xd_hole_xy[2 * $1]}"))) \
        $((FIELD_Y + $(xd_px $((xd_hole_xy[2 * $1 + 1] - 15)))))
    xd_park_pointer
}

# The Start/Stop button, beside the status panel.
xd_click_start() {
    xd_click $((FIELD_X + $(xd_px 588))) $((FIELD_Y - $(xd_px 16)))
    xd_park_pointer
}

# xd_menu_titles: sets TITLES, the "left right" columns of each title of the menu bar.
xd_menu_titles() {
    mapfile -t TITLES < <("$PROBE" menubar "$SCREEN" "$FIELD_X" $((MENU_TOP + 2)) \
        $((FIELD_X + $(xd_px 540))) $((MENU_TOP + MENU_HEIGHT - 3)) 2>/dev/null)
}

xd_click_title() { # TITLE (from 1)
    local left right
    xd_menu_titles
    ((${#TITLES[@]} >= $1)) || xd_die "the menu bar shows ${#TITLES[@]} titles, not $1"
    read -r left right <<<"${TITLES[$1 - 1]}"
    XD_TITLE_LEFT=$left
    xd_click $(((left + right) / 2)) $((MENU_TOP + MENU_HEIGHT / 2))
}

# A pulled-down menu lies light over the black status panel, under its title (the one clicked
# last, else the first): sets POPUP_X POPUP_Y POPUP_W POPUP_H.
xd_menu_shown() {
    local out
    out=$("$PROBE" light "$SCREEN" $((${XD_TITLE_LEFT:-$FIELD_X} + 1)) $((FIELD_Y - $(xd_px 26))) 2>/dev/null) ||
        return 1
    read -r POPUP_X POPUP_Y POPUP_W POPUP_H <<<"$out"
    ((POPUP_H >= 20 && POPUP_W >= 40))
}
xd_menu_gone() { ! xd_menu_shown; }

# xd_open_menu TITLE: pulls down the TITLE-th menu with a click on its title.
xd_open_menu() {
    xd_click_title "$1"
    xd_park_pointer
    xd_until "$XD_TIMEOUT" "menu $1 to open" xd_menu_shown
}

# xd_menu TITLE ITEM ITEMS: opens the TITLE-th menu of the menu bar (from 1) with a click and
# clicks its ITEM-th of ITEMS entries. Items share the menu's height evenly.
xd_menu() {
    local title=$1 item=$2 items=$3
    xd_open_menu "$title"
    xd_click $((POPUP_X + POPUP_W / 2)) $((POPUP_Y + POPUP_H * (2 * item - 1) / (2 * items)))
    xd_until "$XD_TIMEOUT" "menu $title to close" xd_menu_gone
    xd_park_pointer
}

# xd_play [STOP_AFTER_HITS]: plays the round that is running until "GAME OVER" (or until that
# many squashed moles were seen): every mole seen up is clicked, every squashed mole counted.
# Sets CLICKS and HITS_SEEN.
xd_play() {
    local stop_after=${1-0} end=$((SECONDS + 4 * XD_TIMEOUT)) prev=............ i c now
    local -a clicked_at=(0 0 0 0 0 0 0 0 0 0 0 0)
    CLICKS=0 HITS_SEEN=0
    while :; do
        ((SECONDS < end)) || xd_die "the round did not reach GAME OVER in $((4 * XD_TIMEOUT))s"
        xd_look || continue
        [[ $MODE == over ]] && break
        now=$(date +%s%N)
        for ((i = 0; i < 12; i++)); do
            c=${HOLES:i:1}
            [[ $c == s && ${prev:i:1} != s ]] && HITS_SEEN=$((HITS_SEEN + 1))
            # A mole missed by one press gets another after a few frames.
            if [[ $c == [mM] ]] && ((now - clicked_at[i] > 300000000)); then
                xd_click_hole "$i"
                CLICKS=$((CLICKS + 1))
                clicked_at[i]=$now
            fi
        done
        [[ $HOLES == *[mMs]* ]] && xd_on_round_frame
        prev=$HOLES
        ((stop_after > 0 && HITS_SEEN >= stop_after)) && break
    done
    xd_log "played: $CLICKS presses, $HITS_SEEN squashed moles seen, $MODE"
}
xd_on_round_frame() { :; } # tools/screenshot hooks in here
