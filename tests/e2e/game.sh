# SPDX-License-Identifier: GPL-3.0-or-later
# The game as the scenarios see it, on either server: starting and ending it, whether its
# frames go on or stand still, its round, and its version dialog. Sourced by run-e2e after
# xdrive.sh.

# The game's window is captioned "Vornix"; its message boxes carry the application's title.
MAIN_TITLE=Vornix
APP_TITLE=ぽこりん
DIALOG_TITLE=バージョン情報
# The client areas of the main window (CLIENT_W x CLIENT_H) and of the version dialog (DIALOG_W x
# DIALOG_H), as the game's headers give them (DECORATION_W and DECORATION_H: what the title bar
# Qt draws adds to them, see xdrive.sh).
_client_areas() {
    local sizes
    sizes=$("$PROBE" client-areas) || xd_die "the screen probe does not tell the windows' sizes"
    read -r CLIENT_W CLIENT_H DIALOG_W DIALOG_H <<<"${sizes//$'\n'/ }"
    [[ -n $DIALOG_H ]] || xd_die "the screen probe tells the windows' sizes as: $sizes"
}
_client_areas

# launch_game DIRECTORY [COMMAND PREFIX...]: the game in that current directory; on X11 waits
# for its window (WIN). The game tells in its output what it does about the window system.
launch_game() {
    local dir=$1 qt_scale=$XD_SCALE
    shift
    # On KWin's Wayland the scale is its output's (xd_kwin_output_scale); the game adds none.
    [[ $XD_COMPOSITOR != kwin ]] || qt_scale=1
    (cd "$dir" && exec "$@" env "${xd_game_env[@]}" QT_SCALE_FACTOR="$qt_scale" \
        QT_LOGGING_RULES=pokkel.windows.info=true "$GAME") \
        >"$XD_TMP/game.log" 2>&1 &
    GAME_PID=$!
    xd_log "game started, pid $GAME_PID, in $dir, on $XD_SERVER at scale $XD_SCALE"
    WIN=
    [[ $XD_SERVER == wayland ]] || xd_find_window "$GAME_PID" "$MAIN_TITLE"
}

# start_game DIRECTORY [COMMAND PREFIX...]: the game, its field found, its window focused.
start_game() {
    launch_game "$@"
    xd_field
    xd_focus "$WIN"
}

stop_game() {
    end_child "$GAME_PID"
    GAME_PID=
}

game_ended() { ! child_running "$GAME_PID"; }

exit_game() {
    # ファイル › 終了: the game may be gone before its menu is seen closing.
    xd_open_menu 1
    xd_click $((POPUP_X + POPUP_W / 2)) $((POPUP_Y + POPUP_H * 3 / 4))
    xd_until "$XD_TIMEOUT" "the game to end" game_ended
    local status=0
    wait "$GAME_PID" || status=$?
    GAME_PID=
    ((status == 0)) || xd_die "the game ended with status $status"
}

# The main window's size, from the window system where it tells and from the screen.
window_size() {
    local size=${FRAME_W}x$FRAME_H
    if [[ $XD_SERVER != wayland ]]; then
        size+=" $(xwininfo -id "$WIN" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')"
    fi
    echo "$size"
}

# --- Frames ---

_frames_seen=0 _frames_last=
_frames_moved() {
    xd_look || return 1
    if [[ $SUM != "$_frames_last" ]]; then
        _frames_last=$SUM
        _frames_seen=$((_frames_seen + 1))
    fi
    # Two changes of the field are two frames drawn; a round that reached its end got there
    # by frames too.
    ((_frames_seen >= 3)) || [[ $MODE == over ]]
}

# frames_go_on WHEN: the field keeps changing (or the round reaches GAME OVER).
frames_go_on() {
    _frames_seen=0 _frames_last=
    xd_until "$XD_TIMEOUT" "frames to go on $1 (the field stayed as it was)" _frames_moved
    xd_log "frames go on $1"
}

# frames_held WHEN: with a mole on the field, the field stays the same over at least 1.2 s and
# 12 looks (a dozen frames at the slowest pace). Returns 2 when no mole was up to tell by. The
# frame that was under way when the hold began may still reach the screen, so the first change
# starts the watch anew, once.
frames_held() {
    local first start now looks=0 restarted=
    xd_until "$XD_TIMEOUT" "a look at the field" xd_look
    first=$SUM start=$(date +%s%N)
    [[ $HOLES == *[mMs]* ]] || return 2
    while :; do
        xd_until "$XD_TIMEOUT" "a look at the field" xd_look
        now=$(date +%s%N)
        if [[ $SUM != "$first" ]]; then
            [[ -z $restarted ]] || xd_die "frames went on $1 (after $(((now - start) / 1000000)) ms, $looks looks)"
            restarted=1 first=$SUM start=$now looks=0
            continue
        fi
        looks=$((looks + 1))
        ((now - start >= 1200000000 && looks >= 12)) && break
    done
    xd_log "frames stand still $1 (${HOLES}, $looks looks in $(((now - start) / 1000000)) ms)"
}

# --- The round ---

_mole_up() { xd_look && [[ $MODE == play && $HOLES == *[mM]* ]]; }

# A round under way with a mole up: after GAME OVER, a new round from the Start button. (Before
# the first round and between moles the field is as still as after a Stop, so a round is only
# started here where GAME OVER tells that none runs.)
ensure_round() {
    xd_until "$XD_TIMEOUT" "a look at the field" xd_look
    if [[ $MODE == over ]]; then
        xd_click_start
        xd_log "a new round started"
    fi
    xd_until "$XD_TIMEOUT" "a mole up" _mole_up
}

_round_over() { xd_look && [[ $MODE == over ]]; }

# new_round: a round from its first mole, so that a scenario's next steps happen during it
# (a round lasts about half a minute; a slow machine may spend that much on a few steps).
new_round() {
    xd_until "$XD_TIMEOUT" "a look at the field" xd_look
    if [[ $MODE != over ]]; then
        xd_click_start # 終了
        xd_until "$XD_TIMEOUT" "GAME OVER after Stop" _round_over
    fi
    xd_click_start
    xd_until "$XD_TIMEOUT" "a mole up" _mole_up
    xd_log "a new round started"
}

# --- The version dialog ---

# On X11 it is a window of its own; on Wayland a light-framed window of its size on the screen.
_dialog_window() {
    if [[ $XD_SERVER == wayland ]]; then
        local found
        found=$("$PROBE" frames "$SCREEN" $((DIALOG_W + DECORATION_W)) $((DIALOG_H + DECORATION_H)) 2>/dev/null) ||
            return 1
        read -r DIALOG_X DIALOG_Y <<<"$found"
    else
        DIALOG=$(xd_window "$GAME_PID" "$DIALOG_TITLE") || return 1
        eval "$(xwininfo -id "$DIALOG" | awk '/Absolute upper-left X/ { print "DIALOG_X=" $4 } /Absolute upper-left Y/ { print "DIALOG_Y=" $4 }')"
    fi
}
_dialog_gone() { ! _dialog_window; }

open_dialog() {
    xd_click_title 3 # バージン情報, a command on the bar itself
    xd_park_pointer
    xd_until "$XD_TIMEOUT" "the version dialog to open" _dialog_window
    local where="at ($DIALOG_X, $DIALOG_Y)"
    if ((DIALOG_X >= FRAME_X && DIALOG_X < FRAME_X + FRAME_W && DIALOG_Y >= FRAME_Y &&
        DIALOG_Y < FRAME_Y + FRAME_H)); then
        where+=", over the main window"
    else
        where+=", its top left corner off the main window at ($FRAME_X, $FRAME_Y) ${FRAME_W}x$FRAME_H"
    fi
    xd_log "version dialog shown $where"
    xd_shot version-dialog
}

close_dialog() {
    xdotool key Return # the OK button holds the focus
    xd_until "$XD_TIMEOUT" "the version dialog to close" _dialog_gone
}
