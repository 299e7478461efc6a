# SPDX-License-Identifier: GPL-3.0-or-later
# Driving the game in a private Xvfb with synthetic input (XTest, through xdotool)
# and reading the screen back (pokkel_screenprobe). Sourced by the end-to-end test
# and by tools/screenshot. Every wait polls for a condition until a generous
# deadline; nothing sleeps for a fixed time to let the game "catch up".
#
# Needs: PROBE (the pokkel_screenprobe binary), XD_TMP (a scratch directory).

XD_TIMEOUT=${XD_TIMEOUT:-60} # seconds for any single condition
XVFB_PID=
GAME_PID=

xd_log() { echo "[$(date +%T)] $*" >&2; }
xd_die() {
    xd_log "FAIL: $*"
    if [[ -s $XD_TMP/game.log ]]; then
        echo "--- the game's output:" >&2
        tail -n 40 "$XD_TMP/game.log" >&2
    fi
    exit 1
}

# xd_until SECONDS DESCRIPTION COMMAND...: runs COMMAND until it succeeds.
xd_until() {
    local limit=$1 what=$2
    shift 2
    local end=$((SECONDS + limit))
    until "$@"; do
        ((SECONDS < end)) || xd_die "gave up after ${limit}s waiting for $what"
        [[ -z $GAME_PID ]] || kill -0 "$GAME_PID" 2>/dev/null ||
            xd_die "the game ended while waiting for $what"
        sleep 0.05
    done
}

xd_start_xvfb() {
    command -v Xvfb >/dev/null || "$(dirname "${BASH_SOURCE[0]}")/../../tools/install-deps" ||
        xd_die "Xvfb is missing and could not be installed"
    local fdfile=$XD_TMP/displayfd
    : >"$fdfile"
    # -displayfd picks a free display number and writes it once the server is ready;
    # 96 dpi keeps Qt from scaling the window by a fraction.
    Xvfb -displayfd 9 -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset \
        9>"$fdfile" >"$XD_TMP/xvfb.log" 2>&1 &
    XVFB_PID=$!
    xd_until 30 "Xvfb to start" grep -q '[0-9]' "$fdfile"
    export DISPLAY=:$(tr -dc 0-9 <"$fdfile")
    xd_log "Xvfb on $DISPLAY"
}

xd_stop() {
    [[ -n ${XD_WATCH_PID-} ]] && kill "$XD_WATCH_PID" 2>/dev/null
    [[ -n $GAME_PID ]] && kill "$GAME_PID" 2>/dev/null && wait "$GAME_PID" 2>/dev/null
    [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    GAME_PID= XVFB_PID=
    return 0
}

# The environment a desktop session would give the game, minus sound hardware.
xd_game_env=(QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= QT_SCALE_FACTOR=1 SDL_AUDIODRIVER=dummy)

# xd_window PID TITLE: prints the id of the visible window of PID with that title.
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

# No window manager: give the window the keyboard focus as one would.
xd_focus() {
    xdotool windowfocus "$1"
    xd_until "$XD_TIMEOUT" "the keyboard focus on window $1" \
        test "$(xdotool getwindowfocus -f 2>/dev/null)" = "$1"
}

xd_field() { # WIN -> sets FIELD_X FIELD_Y, REF (a picture of the empty field)
    REF=$XD_TMP/empty-field.png
    xd_until "$XD_TIMEOUT" "the empty field with twelve holes" \
        "$PROBE" field "$1" "$REF" >"$XD_TMP/field" 2>/dev/null
    read -r FIELD_X FIELD_Y <"$XD_TMP/field"
    MENU_HEIGHT=$((FIELD_Y - 32))
    xd_log "playfield at ($FIELD_X, $FIELD_Y) of the window"
    xd_start_watch
}

# One probe process answers every look of the scene (see xd_field).
xd_start_watch() {
    coproc XD_WATCH { exec "$PROBE" serve "$WIN" "$FIELD_X" "$FIELD_Y" "$REF" 2>/dev/null; }
    XD_WATCH_OUT=${XD_WATCH[0]} XD_WATCH_IN=${XD_WATCH[1]}
}

xd_look() { # sets HOLES (12 letters) and MODE (play/over); XD_LOOK_KEEP keeps the picture
    local out
    echo "look ${XD_LOOK_KEEP-}" >&"$XD_WATCH_IN" && read -r -t "$XD_TIMEOUT" out <&"$XD_WATCH_OUT" ||
        xd_die "the screen probe stopped answering"
    [[ $out == none ]] && return 1
    HOLES=${out% *}
    MODE=${out#* }
}

# Somewhere off the window for the pointer, so that the cursor never sits on a hole.
xd_park_pointer() {
    if [[ -z ${XD_PARK-} ]]; then
        eval "$(xdotool getwindowgeometry --shell "$WIN")"
        if ((X > 20 && Y > 20)); then XD_PARK="2 2"; else XD_PARK="1020 765"; fi
    fi
    xdotool mousemove $XD_PARK
}

xd_hole_xy=(70 100 230 50 390 50 550 100 150 200 320 140 320 260 490 200 70 300 230 350 390 350 550 300)
xd_click_hole() { # HOLE: presses on the middle of its hit box
    local x=$((FIELD_X + xd_hole_xy[2 * $1])) y=$((FIELD_Y + xd_hole_xy[2 * $1 + 1] - 15))
    xdotool mousemove --window "$WIN" "$x" "$y" click 1
    xd_park_pointer
}

xd_visible_windows() { xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | sort; }

_xd_new_popup() {
    local id
    for id in $(xd_visible_windows); do
        [[ $id != "$WIN" && " $1 " != *" $id "* ]] && POPUP=$id && return 0
    done
    return 1
}
_xd_popup_gone() { ! xd_visible_windows | grep -qx "$POPUP"; }

# xd_menu TITLE ITEM ITEMS: opens the TITLE-th menu of the menu bar (from 1) with a
# click and clicks its ITEM-th of ITEMS entries. Items share the menu's height evenly.
xd_menu() {
    local title=$1 item=$2 items=$3 before titles
    mapfile -t titles < <("$PROBE" menubar "$WIN" "$MENU_HEIGHT" 2>/dev/null)
    ((${#titles[@]} >= title)) || xd_die "the menu bar shows ${#titles[@]} titles, not $title"
    read -r left right <<<"${titles[title - 1]}"
    before=$(xd_visible_windows | tr '\n' ' ')
    xdotool mousemove --window "$WIN" $(((left + right) / 2)) $((MENU_HEIGHT / 2)) click 1
    xd_until "$XD_TIMEOUT" "menu $title to open" _xd_new_popup "$before"
    eval "$(xdotool getwindowgeometry --shell "$POPUP")"
    xdotool mousemove --window "$POPUP" $((WIDTH / 2)) $((HEIGHT * (2 * item - 1) / (2 * items))) \
        click 1
    xd_until "$XD_TIMEOUT" "menu $title to close" _xd_popup_gone
    xd_park_pointer
}

# xd_play [STOP_AFTER_HITS]: plays the round that is running until "GAME OVER": every
# mole seen up is clicked, every squashed mole counted. Sets CLICKS and HITS_SEEN.
xd_play() {
    local end=$((SECONDS + 4 * XD_TIMEOUT)) prev=............ i c now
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
    done
    xd_log "round over: $CLICKS presses, $HITS_SEEN squashed moles seen"
}
xd_on_round_frame() { :; } # tools/screenshot hooks in here
