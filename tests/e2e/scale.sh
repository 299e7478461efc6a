# SPDX-License-Identifier: GPL-3.0-or-later
# The scale scenario of run-e2e: at each scale factor the field is its own picture enlarged
# pixel for pixel (no unpainted band, no smoothed colour), and presses at the scaled holes score.
# On X11 the game is given the factor (QT_SCALE_FACTOR); on KWin's Wayland the output is set to it,
# as Plasma's display settings do, and the game learns it from KWin.

SCALES=(1 1.25 1.5 2)

# At a fractional scale KWin fits the game's window, 619 wide, into a width that is no whole
# number of device pixels (773.75 at 1.25, 928.5 at 1.5), and may take some of the game's
# columns from the next device column, each release its own way: no drawing of the game's can
# prevent that. There a field pixel may be one device column off; no other difference goes.
_shifted_columns() { # FACTOR
    if [[ $XD_COMPOSITOR == kwin && $1 == *.* ]]; then echo 1; else echo 0; fi
}

_scaled_field() { "$PROBE" -s "$XD_SCALE" field "$SCREEN" "$XD_TMP/scaled-field.png" >/dev/null 2>&1; }

# scale_once FACTOR REFERENCE: one game at that factor; returns 1 when its field is wrong.
scale_once() {
    local report
    XD_SCALE=$1
    [[ $XD_COMPOSITOR != kwin ]] || xd_kwin_output_scale "$1"
    launch_game "$XD_TMP/cwd"
    [[ $XD_SERVER == wayland ]] || xd_log "scale $1: window $(x_size "$WIN")"
    if ! xd_until_quiet "$XD_TIMEOUT" _scaled_field; then
        "$PROBE" save "$SCREEN" "$XD_TMP/scale-$1.png" 2>/dev/null
        local unscaled
        unscaled=$("$PROBE" field "$SCREEN" "$XD_TMP/unscaled-field.png" 2>/dev/null) &&
            unscaled=", but one at its own size (one device pixel a field pixel) at ($unscaled)"
        xd_log "scale $1: no field with twelve holes $1 times its size on the screen${unscaled} (scale-$1.png)"
        stop_game
        return 1
    fi
    xd_field
    xd_focus "$WIN"
    [[ $1 == 1 ]] && cp "$REF" "$2"
    if ! report=$("$PROBE" -s "$1" scaled "$SCREEN" "$FIELD_X" "$FIELD_Y" "$2" "$(_shifted_columns "$1")" 2>/dev/null); then
        "$PROBE" save "$SCREEN" "$XD_TMP/scale-$1.png" 2>/dev/null
        xd_log "scale $1: the field is NOT its picture enlarged (scale-$1.png): $report"
        stop_game
        return 1
    fi
    xd_log "scale $1: the field is its picture enlarged: $report"
    xd_click_start
    xd_play 2
    ((HITS_SEEN >= 1)) || xd_die "scale $1: no squashed mole after $CLICKS presses"
    exit_game
}

# kscreen-doctor sets KWin's output scale; Debian has it from Debian 13 on.
_kwin_scale_tool() {
    command -v kscreen-doctor >/dev/null && return 0
    xd_log "SKIP: kscreen-doctor, which sets KWin's output scale, is not installed; it comes with" \
        "the Debian package libkscreen-bin (Debian 13 and later), which tools/install-deps test installs"
    exit "$XD_SKIPPED"
}

scale() {
    local factor reference=$XD_TMP/field-at-1.png failed=()
    mkdir "$XD_TMP/cwd"
    local factors=("${SCALES[@]}")
    [[ $XD_COMPOSITOR != kwin ]] || _kwin_scale_tool
    for factor in "${factors[@]}"; do
        scale_once "$factor" "$reference" || failed+=("$factor")
    done
    ((${#failed[@]} == 0)) || xd_die "the field is not painted pixel for pixel at scale ${failed[*]}"
}
