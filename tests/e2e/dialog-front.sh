# SPDX-License-Identifier: GPL-3.0-or-later
# The dialog-front scenario of run-e2e: while the modal version dialog shows, the game answers
# nothing, so whatever brings the game forward (a click on it; where the focus follows the
# pointer, the pointer moved onto it; where a title bar is drawn, its maximize button, after the
# dialog was asked to maximize and go full screen; on X11 and KWin also with the game kept above
# the others) must bring the dialog back over it with the
# keyboard focus: Enter then closes the dialog, and the game answers its button again. Under
# sway the dialog is also made full screen with Super+F, which it refuses. Where the compositor
# keeps the modal dialog over the game itself (XD_MODAL_KEPT), the game must never be activated
# while the dialog shows.

# A point of the main window that the dialog leaves free, of those given as "X Y": sets AT_X AT_Y.
_free_point() {
    local x y
    while (($#)); do
        read -r x y <<<"$1"
        shift
        if ((x < DIALOG_X || x >= DIALOG_X + DIALOG_W + DECORATION_W ||
            y < DIALOG_Y || y >= DIALOG_Y + DIALOG_H + DECORATION_H)); then
            AT_X=$x AT_Y=$y
            return 0
        fi
    done
    return 1
}

# How often the game has brought the version dialog back over its main window, as it says in
# its output (see launch_game).
_bring_backs() { grep -c -F 'the version dialog is brought back' "$XD_TMP/game.log" || true; }
_brought_back_since() { (($(_bring_backs) > $1)); }

# The version dialog seen at the same place, and brought back as often, in two looks in a row:
# the dialog that refuses a maximize is put up anew, the game then activated for a moment brings it
# back, and the compositor places each of these a moment after the game asked. Sets DIALOG_X
# DIALOG_Y.
_dialog_still() {
    local was=$_dialog_at
    _dialog_window || return 1
    _dialog_at="$DIALOG_X $DIALOG_Y $(_bring_backs)"
    [[ $_dialog_at == "$was" ]]
}

# Each way of bringing the game forward starts from a dialog that holds still: the compositor
# places a dialog a moment after the game put it up.
dialog_settled() { # WHEN
    _dialog_at=
    xd_until "$XD_TIMEOUT" "the version dialog at one place $1" _dialog_still
}

# The version dialog is seen, and is the window the keys go to: on X11 the window manager's
# active window; everywhere Enter closes it, which it does only where it has the keys (the
# blocked game drops them). Enter is pressed once: a second press could reach the game once the
# dialog is gone, and start or stop a round there.
dialog_in_front() { # WHAT
    xd_until "$XD_TIMEOUT" "the version dialog to be seen after $1" _dialog_window
    if [[ $XD_MODAL_KEPT == yes ]] && (($(_bring_backs) > 0)); then
        xd_die "the game was activated under its modal dialog, though the compositor keeps such dialogs over their windows"
    fi
    if [[ $XD_SERVER == x11 ]]; then
        xd_until "$XD_TIMEOUT" "the version dialog active after $1" \
            eval '[[ $(xdotool getactivewindow 2>/dev/null) == "$DIALOG" ]]'
    fi
    xd_shot "dialog-front-${1// /-}"
    xd_log "after $1 the version dialog is in front at ($DIALOG_X, $DIALOG_Y)"
    xdotool key Return
    xd_until "$XD_TIMEOUT" "the version dialog to close on Enter after $1" _dialog_gone
}

# The game answers its button: a round stops with GAME OVER, or one starts.
game_answers() { # WHAT
    xd_until "$XD_TIMEOUT" "a look at the field" xd_look
    if [[ $MODE == over ]]; then
        xd_click_start
        xd_until "$XD_TIMEOUT" "a mole up after Start, after $1" _mole_up
    else
        xd_click_start
        xd_until "$XD_TIMEOUT" "GAME OVER after Stop, after $1" _round_over
    fi
    xd_log "after $1 the game answers its button"
}

# Where the window manager draws the title bar but no maximize button on the fixed-size game
# (KWin, xfwm4), a double click on the game's title bar asks it to maximize the game, and
# activates the game: the dialog must come back over it with the focus.
title_bar_double_click_front() {
    local before
    open_dialog
    dialog_settled "after it opened"
    _free_point "$((FRAME_X + FRAME_W / 4)) $((FRAME_Y + XD_TITLE_H / 2))" \
        "$((FRAME_X + FRAME_W * 3 / 4)) $((FRAME_Y + XD_TITLE_H / 2))" ||
        xd_die "the version dialog covers the game's title bar"
    before=$(_bring_backs)
    xdotool mousemove --window "$SCREEN" "$AT_X" "$AT_Y" click --repeat 2 --delay 80 1
    xd_park_pointer
    # As after the maximize button: on Wayland the game's own word tells that the double click
    # reached it, where the compositor lets it be activated.
    if [[ $XD_SERVER == wayland && $XD_MODAL_KEPT == no ]]; then
        xd_until "$XD_TIMEOUT" "the game to bring the version dialog back after a double click on its title bar" \
            _brought_back_since "$before"
    fi
    dialog_in_front "a double click on the game's title bar"
    xd_until "$XD_TIMEOUT" "the field on the screen" _field_found
    xd_until "$XD_TIMEOUT" "the game's window around the field" xd_frame
    xd_start_watch
    game_answers "a double click on the game's title bar"
}

# A click on the game, on its button or else on the field, while the dialog shows.
click_on_game_front() { # WHAT
    open_dialog
    dialog_settled "after it opened"
    _free_point "$((FIELD_X + $(xd_px 588))) $((FIELD_Y - $(xd_px 16)))" \
        "$((FIELD_X + $(xd_px 20))) $((FIELD_Y + $(xd_px 380)))" \
        "$((FIELD_X + $(xd_px 600))) $((FIELD_Y + $(xd_px 380)))" ||
        xd_die "the version dialog covers every point tried of the game"
    xd_click "$AT_X" "$AT_Y"
    xd_park_pointer
    dialog_in_front "$1"
    game_answers "$1"
}

# On X11, the game kept above the other windows, as a window manager's window menu or a pager
# asks for it (openbox, xfwm4): the version dialog still opens over the game, and comes back over it with the
# focus after a click on the game.
_kept_above() {
    [[ $(xprop -id "$WIN" _NET_WM_STATE) == *_NET_WM_STATE_ABOVE* ]] && return 0
    # Asked again while not granted: openbox at times lets a request pass unheeded.
    "$WMMAXIMIZE" --above "$WIN" || xd_die "the request to keep the game above could not be sent"
    return 1
}
kept_above_front() {
    xd_until "$XD_TIMEOUT" "the window manager to keep the game above the others" _kept_above
    click_on_game_front "a click on the game kept above"
}

# On KWin, on X11 and Wayland alike, the game kept above by KWin's action Keep Window Above Others
# (a key of the user's choosing, or the window menu, where its place changes between releases).
kwin_kept_above_front() {
    kwin_shortcut "Window Above Other Windows"
    xd_until "$XD_TIMEOUT" "KWin to keep the game above" kwin_says KWIN_ABOVE true
    click_on_game_front "a click on the game kept above by KWin"
}

dialog_front() {
    mkdir "$XD_TMP/cwd"
    start_game "$XD_TMP/cwd"
    xdotool key space
    ensure_round

    if [[ ${XD_FOLLOW_MOUSE-} == yes ]]; then
        # The focus follows the pointer: moved onto the game, it alone activates it.
        open_dialog
        dialog_settled "after it opened"
        _free_point "$((FIELD_X + $(xd_px 20))) $((FIELD_Y + $(xd_px 380)))" \
            "$((FIELD_X + $(xd_px 600))) $((FIELD_Y + $(xd_px 380)))" ||
            xd_die "the version dialog covers every point tried of the game"
        xdotool mousemove --window "$SCREEN" "$AT_X" "$AT_Y"
        dialog_in_front "the pointer moved onto the game"
        game_answers "the pointer moved onto the game"
    fi

    click_on_game_front "a click on the game"
    if [[ $XD_COMPOSITOR == kwin || $XD_WM == kwin ]]; then
        kwin_kept_above_front
    elif [[ $XD_SERVER == x11 ]]; then
        kept_above_front
    fi

    if [[ $XD_COMPOSITOR == sway ]]; then
        open_dialog
        dialog_settled "after it opened"
        xdotool key super+f
        dialog_in_front "Super+F on the dialog"
        game_answers "Super+F on the dialog"
    fi

    if ((XD_TITLE_H > 0 && XD_MAXIMIZE_DX == 0)); then
        title_bar_double_click_front
        exit_game
        return 0
    fi
    if ((XD_TITLE_H == 0)); then
        exit_game
        return 0
    fi
    # The title bar, Qt's or labwc's: the game's maximize button, whose refusal puts the game's
    # window up anew, over the dialog. On Weston the dialog is first asked to maximize and to go full
    # screen from the keyboard, which moves it.
    # Weston puts each surface it maps at a place of its own choosing, so the dialog may cover the
    # button; it is then closed and opened anew, a few times at most.
    # Enter closes the dialog also where the dialog itself took the click, moved over the button
    # after it was seen: on Wayland the game's own word tells that the click brought it forward,
    # and a click it does not tell of is tried again with the dialog opened anew. Where the
    # compositor keeps the dialog over the game, the game is not activated and has nothing to tell.
    local tries before
    for ((tries = 1; ; ++tries)); do
        open_dialog
        dialog_settled "after it opened"
        if [[ $XD_COMPOSITOR == weston ]]; then
            xdotool key super+shift+m
            xdotool key super+shift+f
            dialog_settled "after Super+Shift+M and Super+Shift+F"
        fi
        if _free_point "$(xd_maximize_button "$FRAME_X" "$FRAME_Y" "$FRAME_W")"; then
            before=$(_bring_backs)
            xd_click "$AT_X" "$AT_Y"
            xd_park_pointer
            [[ $XD_SERVER == wayland && $XD_MODAL_KEPT == no ]] || break
            xd_until_quiet "$XD_TIMEOUT" _brought_back_since "$before" && break
            xd_log "the game did not bring the version dialog back after the click on its maximize button; it is opened anew"
        else
            xd_log "the version dialog at ($DIALOG_X, $DIALOG_Y) covers the game's maximize button; it is opened anew"
        fi
        ((tries < 5)) || xd_die "the click on the game's maximize button did not reach the game in $tries tries"
        close_dialog
    done
    dialog_in_front "the maximize button of the game"
    # The game's window was put up anew, maybe elsewhere.
    xd_until "$XD_TIMEOUT" "the field on the screen" _field_found
    xd_until "$XD_TIMEOUT" "the game's window around the field" xd_frame
    xd_start_watch
    game_answers "the maximize button of the game"
    exit_game
}
