# SPDX-License-Identifier: GPL-3.0-or-later
# KWin's own ways, for the scenarios on kwin-x11 and kwin-wayland: its word on a window (from a
# script run inside KWin), its window menu (Alt+F3) and its window rules (the file KDE's window
# settings write). Sourced by run-e2e after xdrive.sh.

_kwin_dbus() { # PATH METHOD [ARGUMENT...]
    env DBUS_SESSION_BUS_ADDRESS="$XD_BUS_ADDRESS" dbus-send --session --print-reply \
        --reply-timeout=20000 --dest=org.kde.KWin "$@"
}

# kwin_window CAPTION: KWin's word on its window of that caption (KWin adds " <2>" to a caption
# another window had a moment ago) whose class names the game (X11's "pokkel", Wayland's
# "io.github.pokkel.Pokkel"): sets KWIN_ABOVE and KWIN_FULL (true or false), KWIN_FULLSCREENABLE
# (whether KWin offers to show it full screen) and KWIN_SIZE (WIDTHxHEIGHT, the title bar
# included). The script prints into KWin's output, which the test keeps. Scripts stay loaded:
# KWin gives an unloaded script's number to the next one, whose object may then still be the
# old one's.
_kwin_window_once() { # CAPTION
    local token=pokkel-window-$RANDOM$RANDOM script id line
    script=$XD_TMP/$token.js
    cat >"$script" <<JS
const windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
let said = "none";
for (const w of windows)
    if (w.caption.startsWith("$1") && /pokkel/i.test(w.resourceClass))
        said = w.keepAbove + " " + w.fullScreen + " " + w.fullScreenable + " " + w.width + "x" + w.height;
print("$token " + said);
JS
    id=$(_kwin_dbus /Scripting org.kde.kwin.Scripting.loadScript string:"$script" string:"$token" |
        awk '/int32/ { print $2 }')
    [[ -n $id ]] || xd_die "KWin did not load the script $script"
    # KWin 6 names the script's object /Scripting/ScriptN, KWin 5 /N.
    _kwin_dbus "/Scripting/Script$id" org.kde.kwin.Script.run >/dev/null 2>&1 ||
        _kwin_dbus "/$id" org.kde.kwin.Script.run >/dev/null ||
        xd_die "KWin did not run the script $script"
    xd_until "$XD_TIMEOUT" "KWin's script to answer" grep -q -a "$token " "$XD_TMP/kwin.log"
    line=$(grep -a "$token " "$XD_TMP/kwin.log" | tail -n 1)
    read -r KWIN_ABOVE KWIN_FULL KWIN_FULLSCREENABLE KWIN_SIZE <<<"${line#*"$token "}"
    [[ $KWIN_ABOVE != none ]]
}
kwin_window() {
    xd_until "$XD_TIMEOUT" "KWin to know the window \"$1\"" _kwin_window_once "$1"
    xd_log "KWin: \"$1\" kept above $KWIN_ABOVE, full screen $KWIN_FULL (may be $KWIN_FULLSCREENABLE), $KWIN_SIZE"
}

# kwin_says VARIABLE VALUE: KWin's word on the game's main window (see kwin_window) sets VARIABLE
# (KWIN_ABOVE, KWIN_FULL) to VALUE.
kwin_says() { kwin_window "$MAIN_TITLE" && [[ ${!1} == "$2" ]]; }

# kwin_window_menu KEY...: KWin's window menu on the active window (Alt+F3), then an entry by the
# keys of its English texts (see _xd_kde_home): "m" More Actions, and there "f" Fullscreen. Each key is pressed once the screen shows the answer to the one before,
# so nothing else may move on the screen meanwhile (no round under way).
_kwin_screen_changed() { "$PROBE" changed "$SCREEN" "$1" 0 0 0 0 >/dev/null 2>&1; }
kwin_window_menu() {
    local key before=$XD_TMP/before-key.png
    for key in alt+F3 "$@"; do
        xd_still_picture "$before"
        xdotool key "$key"
        xd_until "$XD_TIMEOUT" "KWin's window menu to answer $key" _kwin_screen_changed "$before"
    done
    xd_still_picture "$before"
}

# kwin_shortcut NAME: one of KWin's actions that a key of the user's choosing starts (KDE's
# shortcut settings list them by these names), as the key would.
kwin_shortcut() {
    env DBUS_SESSION_BUS_ADDRESS="$XD_BUS_ADDRESS" dbus-send --session --print-reply \
        --dest=org.kde.kglobalaccel /component/kwin org.kde.kglobalaccel.Component.invokeShortcut \
        string:"$1" >/dev/null || xd_die "KWin's shortcut \"$1\" could not be started"
}

# kwin_rule SETTING=VALUE...: one rule of KDE's window settings for the game's normal windows
# (not its dialog), by the class that holds "pokkel", as the settings write it; KWin reads it
# at once.
kwin_rule() {
    printf '%s\n' '[General]' 'count=1' 'rules=1' '' '[1]' 'Description=Pokkel' \
        'wmclass=pokkel' 'wmclassmatch=2' 'types=1' "$@" >"$XD_TMP/home/.config/kwinrulesrc"
    _kwin_dbus /KWin org.kde.KWin.reconfigure >/dev/null || xd_die "KWin did not read its rules again"
    xd_log "KWin's rule for the game: $*"
}
