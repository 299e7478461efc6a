# SPDX-License-Identifier: GPL-3.0-or-later
# The maximize scenario of run-e2e: the fixed-size windows are asked to maximize in every way
# the server offers, during a round, and the game must keep running at its size. On KWin also
# through its window rules and its window menu, between rounds.

# The frame openbox puts around an X window: sets OB_X OB_Y OB_W OB_TITLE (the title bar's height).
openbox_frame() {
    local extents
    eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/ { print "local cx=" $4 } /Absolute upper-left Y/ { print "local cy=" $4 } /Width:/ { print "local cw=" $2 }')"
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r left right top _ <<<"$extents"
    OB_X=$((cx - left)) OB_Y=$((cy - top)) OB_W=$((cw + left + right)) OB_TITLE=$top
}

x_size() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }

# still_running WHAT SIZE: the game is alive, its frames go on and the main window is still
# SIZE (the screen's frame, and on X11 the X window's) where the field is now.
_field_found() {
    local out
    out=$("${XD_PROBE[@]}" locate "$SCREEN" "$REF" 2>/dev/null) && read -r FIELD_X FIELD_Y <<<"$out"
}
still_running() {
    frames_go_on "after $1"
    xd_until "$XD_TIMEOUT" "the field on the screen" _field_found
    xd_until "$XD_TIMEOUT" "the game's window around the field" xd_frame
    xd_start_watch
    local now
    now=$(window_size)
    [[ $now == "$2" ]] || xd_die "after $1 the main window is $now, not $2"
    xd_log "after $1: still running, size $now, field at ($FIELD_X, $FIELD_Y)"
    xd_shot "after-${1// /-}"
}

_pointer_at() { [[ $(xdotool getmouselocation) == "x:$1 y:$2 "* ]]; }

# A press on a window manager's button: openbox takes a press at once after the pointer's
# arrival for none, so the press waits until the pointer is seen there.
xd_press_slowly() { # X Y on the screen
    xdotool mousemove "$1" "$2"
    xd_until "$XD_TIMEOUT" "the pointer at ($1, $2)" _pointer_at "$1" "$2"
    xdotool mousemove "$1" "$2" mousedown 1
    xdotool mouseup 1
}

# Where the window manager has an X window: "X Y" of its top left corner on the screen.
x_place() { xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x " " y }'; }

_x_state_normal() {
    local state
    state=$(xprop -id "$1" _NET_WM_STATE) || return 1
    ! grep -q -E '_NET_WM_STATE_(MAXIMIZED_(VERT|HORZ)|FULLSCREEN)' <<<"$state"
}

# x11_back_in_place WINDOW PLACE WHAT: the window's state, as the window manager keeps it,
# is neither maximized nor full screen again, and the window is still at PLACE.
x11_back_in_place() {
    xd_until "$XD_TIMEOUT" "the normal state back after $3" _x_state_normal "$1"
    local now
    now=$(x_place "$1")
    [[ $now == "$2" ]] || xd_die "after $3 the window is at ($now), not at ($2)"
}

# The window manager's own keys that maximize the active window or show it full screen, "KEYS|NAME"
# a line: KWin's Meta+PgUp (its Maximize Window) and Meta+Up (Quick Tile Top, which sizes the
# window to half the screen); xfwm4's Alt+F10 (maximize) and Alt+F11 (full screen).
wm_maximize_keys() {
    case ${XD_WM:-$XD_COMPOSITOR} in
    kwin) printf '%s\n' 'super+Prior|Meta+PgUp' 'super+Up|Meta+Up' ;;
    xfwm4) printf '%s\n' 'alt+F10|Alt+F10' 'alt+F11|Alt+F11' ;;
    esac
}

# X11 under openbox: the title bar's maximize button (where the theme puts it, even if the
# window manager offers none for a fixed-size window), a double click on the title bar,
# Super+Up, requests to maximize and to show full screen, and the maximized and full-screen
# states written into the window's property as a window manager that grants them does (openbox
# refuses to maximize a window of fixed size, so only these reach the game whatever it does).
x11_maximize_tries() { # WINDOW_VARIABLE WHAT CHECK...
    # The window is named by the variable that holds its id, read again before each try: a
    # check may close the window and open it anew.
    local var=$1 what=$2 id place try
    shift 2
    next_try() { id=${!var} place=$(x_place "${!var}"); }
    next_try
    if [[ $XD_WM == openbox ]]; then
        openbox_frame "$id"
        xd_press_slowly $((OB_X + OB_W - 26)) $((OB_Y + OB_TITLE / 2))
        xd_park_pointer
        x11_back_in_place "$id" "$place" "the maximize button of $what"
        "$@" "the maximize button of $what"
        next_try
    fi
    openbox_frame "$id"
    xdotool mousemove --window "$SCREEN" $((OB_X + OB_W / 3)) $((OB_Y + OB_TITLE / 2)) \
        click --repeat 2 --delay 80 1
    xd_park_pointer
    x11_back_in_place "$id" "$place" "a double click on the title bar of $what"
    "$@" "a double click on the title bar of $what"
    next_try
    xdotool key super+Up
    x11_back_in_place "$id" "$place" "Super+Up on $what"
    "$@" "Super+Up on $what"
    local keys label
    while IFS='|' read -r keys label; do
        [[ $keys == super+Up ]] && continue # tried above
        next_try
        # shellcheck disable=SC2086 # the keys are words
        xdotool key $keys
        x11_back_in_place "$id" "$place" "$label on $what"
        "$@" "$label on $what"
    done < <(wm_maximize_keys)
    for try in "" --fullscreen "--set" "--set --fullscreen"; do
        next_try
        # shellcheck disable=SC2086 # the options are words
        "$WMMAXIMIZE" $try "$id" || xd_die "the window state could not be sent"
        if [[ $try == --set* && $XD_WM != openbox ]]; then
            # KWin and xfwm4 keep the window's state as their own and write it only when they
            # change it: a state written from outside stays, whatever the game asks, and only
            # the window's place and size tell.
            [[ $(x_place "$id") == "$place" ]] ||
                xd_die "after pokkel_wmmaximize $try for $what the window is at ($(x_place "$id")), not at ($place)"
        else
            x11_back_in_place "$id" "$place" "pokkel_wmmaximize $try for $what"
        fi
        "$@" "pokkel_wmmaximize $try for $what"
    done
}

# Wayland: the maximize button of the title bar, Qt's or the compositor's.
wayland_maximize_click() { # FRAME_LEFT FRAME_TOP FRAME_WIDTH
    local x y
    read -r x y <<<"$(xd_maximize_button "$@")"
    xd_click "$x" "$y"
    xd_park_pointer
}

# labwc's other ways than its button: a double click on the title bar, and its key Super+A.
labwc_maximize_tries() { # FRAME_LEFT FRAME_TOP FRAME_WIDTH WHAT CHECK...
    local left=$1 top=$2 width=$3 what=$4
    shift 4
    xdotool mousemove --window "$SCREEN" $((left + width / 3)) $((top + XD_TITLE_H / 2)) \
        click --repeat 2 --delay 80 1
    xd_park_pointer
    "$@" "a double click on the title bar of $what"
    xdotool key super+a
    "$@" "Super+A on $what"
}

# KWin on Wayland, whose title bar shows no maximize button on a fixed-size window: a double
# click on the title bar, and its keys (see wm_maximize_keys).
kwin_maximize_tries() { # FRAME_LEFT FRAME_TOP FRAME_WIDTH WHAT CHECK...
    local left=$1 top=$2 width=$3 what=$4 keys label
    shift 4
    xdotool mousemove --window "$SCREEN" $((left + width / 3)) $((top + XD_TITLE_H / 2)) \
        click --repeat 2 --delay 80 1
    xd_park_pointer
    "$@" "a double click on the title bar of $what"
    while IFS='|' read -r keys label; do
        # shellcheck disable=SC2086 # the keys are words
        xdotool key $keys
        "$@" "$label on $what"
    done < <(wm_maximize_keys)
}

# KWin: its window menu's More Actions › Fullscreen on the active window, the game between rounds;
# the window is left at its size, then CHECK WHAT. KWin 5 on X11 offers no full screen to a
# window of fixed size (the entry is greyed out). KWin 5 on Wayland may hold the window full
# screen though it kept its size and asked for the normal state (it then shows it, without its
# title bar, in the screen's top left corner): its size is then KWin's word, and the menu's
# Fullscreen again must end that.
kwin_menu_full_screen() { # CAPTION CLIENT_SIZE WHAT CHECK
    kwin_window "$1"
    if [[ $KWIN_FULLSCREENABLE != true ]]; then
        xd_log "KWin offers no full screen for $3"
        return 0
    fi
    kwin_window_menu m f
    kwin_window "$1"
    if [[ $KWIN_FULL == true ]]; then
        [[ $KWIN_SIZE == "$2" ]] || xd_die "after the window menu's Fullscreen $3 is full screen at $KWIN_SIZE, not at its size $2"
        xd_log "after the window menu's Fullscreen KWin holds $3 full screen, at its size $2; the menu's Fullscreen again ends that"
        kwin_window_menu m f
        kwin_window "$1"
        [[ $KWIN_FULL == false ]] || xd_die "the window menu's Fullscreen, twice, left $3 full screen"
    fi
    "$4" "the window menu's Fullscreen on $3"
}

# KWin: a rule of its window settings keeps the game above the others and has it come up
# maximized and full screen ("Apply Initially", which leaves the window free to change). KWin
# reads its rules a little after it is told to, and applies them to the windows it has then: the
# game runs until KWin keeps it above, and then starts anew. KWin says the rule reached it, and
# the game, of fixed size, comes up at its size.
kwin_rule_start() { # DIRECTORY
    start_game "$1"
    kwin_rule above=true aboverule=2 maximizehoriz=true maximizehorizrule=3 \
        maximizevert=true maximizevertrule=3 fullscreen=true fullscreenrule=3
    xd_until "$XD_TIMEOUT" "KWin to keep the game above by its rule" kwin_says KWIN_ABOVE true
    stop_game
    start_game "$1"
    check_window
    kwin_window "$MAIN_TITLE"
    [[ $KWIN_ABOVE == true ]] || xd_die "KWin's rule did not reach the game: it is not kept above"
    [[ $KWIN_FULL == false ]] || xd_die "the game came up full screen under KWin's rule"
}

# KWin: a rule that forces full screen, which the game cannot refuse. KWin shows it so (on X11,
# and on Wayland with Qt 6.8 and later, in a window as large as the screen, the game's controls
# in its top left corner), and the game plays: no fight with KWin over the state.
# The rule also stops keeping the game above, which tells when KWin has read it.
kwin_forced_full_screen() {
    start_game "$XD_TMP/cwd"
    kwin_rule above=false aboverule=2 fullscreen=true fullscreenrule=2
    xd_until "$XD_TIMEOUT" "KWin to read its new rule" kwin_says KWIN_ABOVE false
    stop_game
    launch_game "$XD_TMP/cwd"
    xd_until "$XD_TIMEOUT" "KWin to show the game full screen by its rule" kwin_says KWIN_FULL true
    xd_until "$XD_TIMEOUT" "the field on the screen, full screen by KWin's rule" _field_found
    xd_start_watch
    xd_click_start
    xd_until "$XD_TIMEOUT" "a mole up after Start, full screen by KWin's rule" _mole_up
    frames_go_on "full screen by KWin's rule"
    # On Wayland KWin answers each request for the normal state with the full screen again: the
    # game gives in after a few, as asking on would keep it and KWin busy without end.
    if [[ $XD_SERVER == wayland ]]; then
        xd_until "$XD_TIMEOUT" "the game to leave the full screen to KWin's rule" \
            grep -q "the window system insists on" "$XD_TMP/game.log"
    fi
    local asks
    asks=$(grep -c "the normal state is asked back for" "$XD_TMP/game.log" || true)
    ((asks <= 10)) || xd_die "the game asked KWin for the normal state $asks times"
    xd_log "full screen by KWin's rule: the game plays, field at ($FIELD_X, $FIELD_Y), after $asks requests for the normal state"
    stop_game
}

dialog_still_there() { # WHAT
    local size
    if [[ $XD_SERVER == wayland ]]; then
        xd_until "$XD_TIMEOUT" "the version dialog at its size after $1" _dialog_window
        size=$((DIALOG_W + DECORATION_W))x$((DIALOG_H + DECORATION_H))
    else
        size=$(x_size "$DIALOG")
        [[ $size == "${DIALOG_W}x$DIALOG_H" ]] || xd_die "after $1 the version dialog is $size"
        local state
        state=$(xprop -id "$DIALOG" _NET_WM_STATE 2>&1) || true
        [[ $state == *_NET_WM_STATE_MODAL* ]] || xd_die "after $1 the version dialog is no longer modal: $state"
        _dialog_window
        ((DIALOG_X >= FRAME_X && DIALOG_X < FRAME_X + FRAME_W && DIALOG_Y >= FRAME_Y &&
            DIALOG_Y < FRAME_Y + FRAME_H)) ||
            xd_die "after $1 the version dialog at ($DIALOG_X, $DIALOG_Y) is off the main window at ($FRAME_X, $FRAME_Y) ${FRAME_W}x$FRAME_H"
    fi
    xd_log "after $1: the version dialog is still $size at ($DIALOG_X, $DIALOG_Y)"
}

maximize() {
    local size kwin=
    mkdir "$XD_TMP/cwd"
    [[ $XD_COMPOSITOR != kwin && $XD_WM != kwin ]] || kwin=yes
    if [[ $kwin ]]; then kwin_rule_start "$XD_TMP/cwd"; else start_game "$XD_TMP/cwd"; fi
    size=$(window_size)
    xd_log "main window $size"
    if [[ $kwin ]]; then
        # Between rounds, as KWin's window menu needs a still screen.
        check_idle() {
            xd_until "$XD_TIMEOUT" "the field on the screen" _field_found
            xd_until "$XD_TIMEOUT" "the game's window around the field" xd_frame
            xd_start_watch
            [[ $(window_size) == "$size" ]] || xd_die "after $1 the main window is $(window_size), not $size"
            xd_log "after $1: size $size, field at ($FIELD_X, $FIELD_Y)"
        }
        kwin_menu_full_screen "$MAIN_TITLE" "${CLIENT_W}x$((CLIENT_H + MENU_HEIGHT))" "the main window" check_idle
        open_dialog
        kwin_menu_full_screen "$DIALOG_TITLE" "${DIALOG_W}x$DIALOG_H" "the version dialog" dialog_still_there
        close_dialog
    fi
    # The space bar presses the Start button, which holds the focus at first (after KWin's menus it
    # may not: the button is clicked there).
    if [[ $kwin ]]; then xd_click_start; else xdotool key space; fi
    ensure_round

    # Each try is judged twice, each time after frames went on: the window system acts on it a
    # little later, and the first frames after it may still be drawn at the old size. Each of the
    # many tries is checked early in a round of its own: on a loaded machine they may together
    # outlast a round, whose end would look like the game stopping.
    check_main() {
        still_running "$1" "$size"
        still_running "a while after $1" "$size"
        new_round
    }
    if [[ $XD_SERVER == x11 ]]; then
        x11_maximize_tries WIN "the main window" check_main
    elif [[ $XD_COMPOSITOR == kwin ]]; then
        kwin_maximize_tries "$FRAME_X" "$FRAME_Y" "$FRAME_W" "the main window" check_main
    else
        wayland_maximize_click "$FRAME_X" "$FRAME_Y" "$FRAME_W"
        check_main "the maximize button of the main window"
        if [[ $XD_COMPOSITOR == labwc ]]; then
            labwc_maximize_tries "$FRAME_X" "$FRAME_Y" "$FRAME_W" "the main window" check_main
        fi
    fi

    # The dialog covers the middle of the field, where GAME OVER would tell that the round
    # ended: its steps run at the start of a round of their own.
    new_round
    open_dialog
    check_dialog() {
        local when
        for when in "$1" "a while after $1"; do
            dialog_still_there "$when"
            frames_go_on "behind the version dialog after $when"
            child_running "$GAME_PID" || xd_die "the game ended after $when"
        done
    }
    # The dialog opens again where it was left, in a new round.
    check_dialog_anew() {
        check_dialog "$1"
        close_dialog
        new_round
        open_dialog
    }
    if [[ $XD_SERVER == x11 ]]; then
        x11_maximize_tries DIALOG "the version dialog" check_dialog_anew
    elif [[ $XD_COMPOSITOR == kwin ]]; then
        kwin_maximize_tries "$DIALOG_X" "$DIALOG_Y" $((DIALOG_W + DECORATION_W)) \
            "the version dialog" check_dialog_anew
    else
        wayland_maximize_click "$DIALOG_X" "$DIALOG_Y" $((DIALOG_W + DECORATION_W))
        check_dialog "the maximize button of the version dialog"
        if [[ $XD_COMPOSITOR == labwc ]]; then
            labwc_maximize_tries "$DIALOG_X" "$DIALOG_Y" $((DIALOG_W + DECORATION_W)) \
                "the version dialog" check_dialog_anew
        fi
    fi
    close_dialog
    still_running "the version dialog closed" "$size"
    exit_game
    [[ -z $kwin ]] || kwin_forced_full_screen
}
