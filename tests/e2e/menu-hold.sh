# SPDX-License-Identifier: GPL-3.0-or-later
# The menu-hold scenario of run-e2e: a pulled-down menu holds the round, and each way of
# closing it (or of leaving the bar's keyboard mode) lets the round go on; the version dialog
# does not hold it.

# held_menu TITLE: pulls the menu down while a mole is up and sees the round stand still.
held_menu() {
    local tries status
    for tries in 1 2 3 4 5; do
        ensure_round
        xd_open_menu "$1"
        xd_park_pointer
        status=0
        frames_held "with menu $1 pulled down" || status=$?
        if ((status == 0)); then
            xd_shot "menu-$1-held"
            return 0
        fi
        # No mole was up to tell by: close it as a user would and try again.
        xd_log "no mole up under menu $1, once more"
        xd_click_title "$1"
        xd_park_pointer
        xd_until "$XD_TIMEOUT" "menu $1 to close" xd_menu_gone
    done
    xd_die "no mole was ever up while menu $1 was pulled down"
}

menu_step_dialog() {
    ensure_round
    open_dialog
    frames_go_on "behind the version dialog"
    close_dialog
    frames_go_on "after the version dialog closed with Enter"
}

menu_step_escape() {
    held_menu 1
    xdotool key Escape
    xd_until "$XD_TIMEOUT" "menu 1 to close on one Escape" xd_menu_gone
    frames_go_on "after menu 1 closed with one Escape"
}

menu_step_field_click() {
    held_menu 1
    # Bare ground between holes.
    xd_click $((FIELD_X + 300)) $((FIELD_Y + 320))
    xd_park_pointer
    xd_until "$XD_TIMEOUT" "menu 1 to close on a click on the field" xd_menu_gone
    frames_go_on "after menu 1 closed with a click on the field"
}

menu_step_title_click() {
    held_menu 2
    xd_click_title 2
    xd_park_pointer
    xd_until "$XD_TIMEOUT" "menu 2 to close on a click on its title" xd_menu_gone
    frames_go_on "after menu 2 closed with a click on its title"
}

# KEY then Escape, with no menu pulled down: whatever Qt makes of KEY, the round goes on after.
# Should KEY pull a menu down, a first Escape closes it and a second leaves the bar.
menu_keys() {
    ensure_round
    xd_menu_titles
    read -r XD_TITLE_LEFT _ <<<"${TITLES[0]}"
    xdotool key "$1"
    if xd_until_quiet 5 xd_menu_shown; then
        xd_log "$1 pulled a menu down"
        xdotool key Escape
        xd_until "$XD_TIMEOUT" "the menu to close on Escape" xd_menu_gone
    else
        xd_log "$1 pulled no menu down"
    fi
    xdotool key Escape
    frames_go_on "after $1 and Escape"
}

menu_step_alt() { menu_keys alt; }
menu_step_f10() { menu_keys F10; }

menu_hold() {
    local step
    mkdir "$XD_TMP/cwd"
    start_game "$XD_TMP/cwd"
    xdotool key space
    ((${#STEPS[@]})) || STEPS=(dialog escape field-click title-click alt f10)
    for step in "${STEPS[@]}"; do
        xd_log "-- $step"
        "menu_step_${step//-/_}"
    done
    exit_game
}
