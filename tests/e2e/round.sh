# SPDX-License-Identifier: GPL-3.0-or-later
# The round and read-only scenarios of run-e2e: a whole round with the high score recorded and
# cleared through the menu, and recording onto a read-only file.

file_is() { [[ -f $1 && $(<"$1") == "$2" ]]; }
file_is_number() { [[ -f $1 && $(<"$1") =~ ^[0-9]+$ ]]; }

check_window() {
    local name hints min max
    if [[ $XD_SERVER == x11 ]]; then
        name=$(xdotool getwindowname "$WIN")
        [[ $name == "$MAIN_TITLE" ]] || xd_die "window title is '$name'"
        hints=$(xprop -id "$WIN" WM_NORMAL_HINTS)
        min=$(sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p' <<<"$hints")
        max=$(sed -n 's/.*maximum size: \([0-9]*\) by \([0-9]*\).*/\1x\2/p' <<<"$hints")
        [[ -n $min && $min == "$max" ]] || xd_die "the window is resizable: $hints"
        [[ ${min%x*} == "$CLIENT_W" && ${min#*x} -ge $CLIENT_H ]] ||
            xd_die "the client area is $min, not $CLIENT_W wide and at least $CLIENT_H high"
        xd_log "window \"$name\", fixed size $min"
    fi
    # On the screen: the client area, with Qt's own title bar and borders on Wayland.
    local extra_w=$DECORATION_W extra_h=$DECORATION_H
    ((FRAME_W == CLIENT_W + extra_w && FRAME_H >= CLIENT_H + extra_h + 10)) ||
        xd_die "the window on the screen is ${FRAME_W}x$FRAME_H"
    xd_log "window on the screen ${FRAME_W}x$FRAME_H at ($FRAME_X, $FRAME_Y)"
}

# The sound stack's libraries mapped into the game, one file name a line.
audio_libraries() {
    { grep -oE '/(libSDL2|libasound|libpulse|libpipewire|libjack|libfluidsynth|libsndfile)[^/]*$' \
        "/proc/$GAME_PID/maps" || true; } | sort -u
}

round() {
    local dir=$XD_TMP/cwd ini recorded loaded
    mkdir "$dir"
    ini=$dir/Pokkel.ini
    start_game "$dir"
    check_window
    loaded=$(audio_libraries)
    [[ -z $loaded ]] || xd_die "audio libraries loaded before the first round:" $loaded

    xdotool key space # the Start button holds the focus
    xd_until "$XD_TIMEOUT" "the first mole" eval 'xd_look && [[ $HOLES == *[mM]* ]]'
    xd_log "moles are coming"
    grep -q '^/libSDL2_mixer-2\.0\.so\.0' <<<"$(audio_libraries)" ||
        xd_die "a round with the sound on started without the mixer"
    # A compositor may hand over a frame in pieces, so one look can catch half of it.
    _clean_game_over() { xd_look && [[ $MODE == over && $HOLES == ............ ]]; }
    # On a loaded machine (a sanitized game in a nested compositor beside other work) every press
    # may come after its mole went down, or every squashed mole go down between two looks: a
    # round without one seen is played again, twice at most.
    local rounds clicks=0
    for rounds in 1 2 3; do
        if ((rounds > 1)); then
            xd_log "no squashed mole seen in round $((rounds - 1)) ($CLICKS presses): another round"
            xd_click_start
            xd_until "$XD_TIMEOUT" "the first mole of round $rounds" eval 'xd_look && [[ $HOLES == *[mM]* ]]'
        fi
        xd_play
        xd_until "$XD_TIMEOUT" "the GAME OVER screen without moles (last seen $HOLES)" _clean_game_over
        clicks=$((clicks + CLICKS))
        ((HITS_SEEN == 0)) || break
    done
    ((HITS_SEEN >= 1)) || xd_die "no squashed mole seen in three whole rounds ($clicks presses)"
    [[ ! -e $ini ]] || xd_die "Pokkel.ini was written before it was asked for"

    xd_menu 1 1 2 # ファイル › ハイスコア記録
    xd_until "$XD_TIMEOUT" "Pokkel.ini with a number" file_is_number "$ini"
    recorded=$(<"$ini")
    # The best round's score: at least the squashed moles seen in the last, at most all presses.
    ((recorded >= HITS_SEEN && recorded <= clicks)) ||
        xd_die "recorded $recorded, but saw $HITS_SEEN squashed moles after $clicks presses"
    xd_log "recorded high score $recorded"

    xd_menu 2 2 2 # 設定 › ハイスコアクリア, in memory only
    [[ $(<"$ini") == "$recorded" ]] || xd_die "clearing touched the file"
    xd_menu 1 1 2 # ファイル › ハイスコア記録
    xd_until "$XD_TIMEOUT" "Pokkel.ini to hold 0 after the clear" file_is "$ini" 0

    exit_game
}

# The message box: on X11 a window of the game's with the application's title; on Wayland
# whatever changed on the screen outside the main window's title and menu bars, which dim and
# light up as the box takes and gives back the focus.
_box_area() {
    "$PROBE" changed "$SCREEN" "$XD_TMP/before-box.png" "$FRAME_X" "$FRAME_Y" "$FRAME_W" \
        $((MENU_TOP + MENU_HEIGHT - FRAME_Y)) 2>/dev/null
}
_box_shown() {
    if [[ $XD_SERVER == wayland ]]; then
        local w h
        read -r _ _ w h < <(_box_area) && ((w >= 100 && h >= 60))
    else
        xd_window "$GAME_PID" "$APP_TITLE" >/dev/null
    fi
}
_box_gone() {
    if [[ $XD_SERVER == wayland ]]; then
        # Status 1: nothing changed (2: no picture to tell by).
        local status=0
        _box_area >/dev/null || status=$?
        ((status == 1))
    else
        ! xd_window "$GAME_PID" "$APP_TITLE" >/dev/null
    fi
}

read_only() {
    local home=$XD_TMP/home dir=$XD_TMP/home/ro ini prefix=()
    mkdir -p "$dir"
    ini=$dir/Pokkel.ini
    printf 7 >"$ini"
    chmod 0444 "$ini"
    if ((EUID == 0)); then
        chmod 0755 "$XD_TMP"
        chown -R nobody:nogroup "$home"
        prefix=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
        # A build tree in a private home is out of the unprivileged user's reach,
        # and so may be the leak checker's list of suppressions.
        mkdir -m 0755 "$XD_TMP/shared"
        if ! "${prefix[@]}" test -x "$GAME"; then
            cp "$GAME" "$XD_TMP/shared/"
            GAME=$XD_TMP/shared/$(basename "$GAME")
        fi
        # (suppressions=, not the end of print_suppressions=)
        if [[ :${LSAN_OPTIONS-} =~ :suppressions=([^:]*) ]]; then
            cp "${BASH_REMATCH[1]}" "$XD_TMP/shared/lsan.supp"
            chmod 0644 "$XD_TMP/shared/lsan.supp"
            LSAN_OPTIONS=:$LSAN_OPTIONS
            LSAN_OPTIONS=${LSAN_OPTIONS/${BASH_REMATCH[0]}/:suppressions=$XD_TMP/shared/lsan.supp}
            export LSAN_OPTIONS=${LSAN_OPTIONS#:}
        fi
        # The Wayland socket's directory is the user's own.
        [[ $XD_SERVER == wayland ]] && chown -R nobody:nogroup "$XD_TMP/runtime"
    fi
    xd_game_env+=(HOME="$home")
    start_game "$dir" "${prefix[@]}"

    xd_park_pointer
    xd_still_picture "$XD_TMP/before-box.png"
    xd_menu 1 1 2 # ファイル › ハイスコア記録
    xd_until "$XD_TIMEOUT" "the message box" _box_shown
    xd_log "message box shown"
    file_is "$ini" 7 || xd_die "the read-only file changed: $(cat "$ini")"
    [[ $(stat -c %a "$ini") == 444 ]] || xd_die "the file's mode changed"
    [[ $(ls -A "$dir") == Pokkel.ini ]] || xd_die "files left behind: $(ls -A "$dir")"

    # OK closes the box, and the game goes on.
    [[ $XD_SERVER == wayland ]] || xd_focus "$(xd_window "$GAME_PID" "$APP_TITLE")"
    xdotool key Return
    xd_until "$XD_TIMEOUT" "the message box to close" _box_gone
    if [[ $XD_SERVER != wayland ]]; then
        # (Awaited: the window manager may still be giving the main window back its focus.)
        xd_find_window "$GAME_PID" "$MAIN_TITLE"
    fi
    exit_game
}
