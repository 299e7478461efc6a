# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The chroot's life for tools/try-debian, kept apart so that tests/setup/check-try-* can run it
# on stand-ins: a mount namespace of the try's own, the work directory resolved once, the
# chroot's mounts and processes, the clean-up, the mirror, and the system without apt that
# --no-apt makes. Sourced by a script that has `set -euo pipefail`.

# Where the chroot's /dev and /sys come from.
try_host_dev=/dev
try_host_sys=/sys
# The work directory, resolved (see try_make_work).
try_work=""
# Our own background jobs, each a process group of its own: one that has not entered the
# chroot yet, or works outside it (debootstrap's downloads), is found by its group.
try_jobs=()

# Called between the steps of the set-up, so that a test can interrupt each one.
try_step() { :; }

# Runs the script again in a mount namespace of its own, with private propagation. No mount or
# unmount made there reaches the host's: the chroot's /dev and /sys are copies, and unmounting
# them, even half made, cannot take the host's /dev/pts, /dev/shm or cgroups with them. Whatever
# is still mounted there goes with the namespace.
try_enter_namespace() { # BASH SCRIPT ARGS...
    local own
    own=$(readlink /proc/self/ns/mnt)
    if [[ -z ${POKKEL_TRY_OUTER_NAMESPACE:-} ]]; then
        if ! unshare --mount --propagation private true 2>/dev/null; then
            echo "$2 needs a mount namespace of its own, which this system refuses (unshare --mount)" >&2
            exit 2
        fi
        export POKKEL_TRY_OUTER_NAMESPACE=$own
        # The same process, not a child (no --fork): unshare's parent would hold back a TERM
        # sent to the try until the try ended by itself.
        exec unshare --mount --propagation private -- "$@"
    fi
    if [[ $own == "$POKKEL_TRY_OUTER_NAMESPACE" ]]; then
        echo "$2: still in the mount namespace it was started in; it mounts nothing there" >&2
        exit 2
    fi
    unset POKKEL_TRY_OUTER_NAMESPACE
    mount --make-rprivate /
}

try_make_work() { # PARENT: makes the work directory in PARENT
    local made
    made=$(mktemp -d "$1/pokkel-try-XXXXXX")
    # /proc shows resolved paths: where PARENT holds a symlink (a /var/tmp that is one), the path
    # as made would match no process and no mount.
    try_work=$(realpath -e "$made")
}

try_processes() { # the processes in the work directory, and those of our own jobs (an ended
    # one that waits to be reaped is none)
    {
        find /proc -mindepth 2 -maxdepth 2 -name root -printf '%h %l\n' 2>/dev/null |
            awk -v dir="$try_work" '{ root = substr($0, index($0, " ") + 1) }
                root == dir || index(root, dir "/") == 1 { print substr($1, 7) }' || true
        ((${#try_jobs[@]} == 0)) || ps -e -o pid=,pgid=,stat= |
            awk -v jobs=" ${try_jobs[*]} " '$3 !~ /^Z/ && index(jobs, " " $2 " ") { print $1 }'
    } | sort -n -u
}

try_mounts() { # the mount points in the work directory, deepest first
    awk -v dir="$try_work" '{
        m = $5
        gsub(/\\040/, " ", m); gsub(/\\011/, "\t", m); gsub(/\\012/, "\n", m); gsub(/\\134/, "\\", m)
        if (m == dir || index(m, dir "/") == 1) print m
    }' /proc/self/mountinfo | sort -r -u
}

# The kernel's file systems in the chroot, as the release's tools expect them.
try_mount_chroot() { # ROOT
    mount -t proc proc "$1/proc"
    try_step proc
    mount --rbind "$try_host_dev" "$1/dev"
    try_step dev
    mount --rbind "$try_host_sys" "$1/sys"
    try_step sys
}

# Starts COMMAND in the background, as a process group of its own, and waits for it: a signal
# to the script is then acted on at once.
try_run() { # COMMAND...
    setsid -w "$@" &
    try_jobs+=($!)
    try_step running
    wait $!
}

# Runs COMMAND in the chroot as CI runs it: root, a clean environment, no input.
try_chroot() { # ROOT COMMAND...
    try_run chroot "$1" /usr/bin/env -i HOME=/root CI=true LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${@:2}" </dev/null
}

# Ends every process in the work directory, unmounts everything in it and removes it. Says what
# is left, and fails, when anything is.
try_cleanup() {
    [[ -n $try_work ]] || return 0
    local signal tries pids mounts m
    for signal in TERM KILL; do
        pids=$(try_processes)
        [[ -n $pids ]] || break
        # shellcheck disable=SC2086
        kill -s "$signal" $pids 2>/dev/null || true
        for ((tries = 0; tries < 100; ++tries)); do
            [[ -n $(try_processes) ]] || break
            sleep 0.1
        done
    done
    while IFS= read -r m; do
        [[ -n $m ]] || continue
        umount -R "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
    done <<<"$(try_mounts)"
    pids=$(try_processes)
    mounts=$(try_mounts)
    if [[ -n $pids || -n $mounts ]]; then
        # shellcheck disable=SC2086
        [[ -z $pids ]] || echo "still running in $try_work: $(ps -o pid=,args= -p "$(echo $pids | tr ' ' ,)" | tr '\n' ';')" >&2
        [[ -z $mounts ]] || echo "still mounted in $try_work: $(tr '\n' ' ' <<<"$mounts")" >&2
        echo "so $try_work is left in place" >&2
        return 1
    fi
    # On one file system only: should a mount have been missed all the same, rm stops at it
    # instead of going through a bind of /dev into the host's device nodes.
    if ! rm -rf --one-file-system "$try_work"; then
        echo "$try_work could not be removed wholly" >&2
        return 1
    fi
}

# The exit trap: clean up, and end non-zero where anything was left.
try_exit() { # STATUS
    local status=$1
    trap '' INT TERM
    try_cleanup || ((status)) || status=1
    exit "$status"
}

# Takes dpkg and apt out of reach and makes os-release say Fedora: a system without apt, made
# of a Debian. Only ever run in a chroot that is thrown away afterwards.
try_hide_package_tools() {
    set -euo pipefail
    if [[ $(stat -c %d:%i /) == "$(stat -c %d:%i /proc/1/root/. 2>/dev/null)" ]]; then
        echo "no-apt: this is not a chroot; dpkg and apt stay where they are" >&2
        return 2
    fi
    mkdir -p /root/package-tools
    local f
    for f in /usr/bin/dpkg* /usr/bin/apt* /usr/sbin/dpkg* /usr/sbin/apt* /usr/local/bin/dpkg* /usr/local/bin/apt*; do
        if [[ -e $f || -L $f ]]; then mv "$f" /root/package-tools/; fi
    done
    hash -r
    for f in dpkg dpkg-query apt apt-get apt-cache; do
        if command -v "$f" >/dev/null; then
            echo "no-apt: $f is still reachable: $(command -v "$f")"
            return 1
        fi
    done
    rm -f /etc/os-release /usr/lib/os-release
    cat >/usr/lib/os-release <<'OS'
NAME="Fedora Linux"
VERSION="42 (Workstation Edition)"
ID=fedora
VERSION_ID=42
PLATFORM_ID="platform:f42"
PRETTY_NAME="Fedora Linux 42 (Workstation Edition)"
CPE_NAME="cpe:/o:fedoraproject:fedora:42"
HOME_URL="https://fedoraproject.org/"
OS
    ln -s ../usr/lib/os-release /etc/os-release
    echo "no-apt: dpkg and apt are out of reach, os-release says Fedora 42"
}

# In the chroot's clone: the suite's packages installed as usual, then apt taken away; ./play
# must build and start the game (offscreen: there is no display), then ./test normal runs.
try_without_apt() {
    set -euo pipefail
    tools/install-deps test
    try_hide_package_tools
    try_missing_sdl_mixer
    # From a directory of its own, so that the score file stays out of the clone.
    local play_dir game
    play_dir=$(mktemp -d)
    (cd "$play_dir" && QT_QPA_PLATFORM=offscreen exec /root/pokkel/play) >/root/play.log 2>&1 &
    game=$!
    # ./play ends in exec of the game: the same process, once it is built.
    while [[ $(readlink "/proc/$game/exe" 2>/dev/null) != /root/pokkel/build/pokkel ]]; do
        if ! kill -0 "$game" 2>/dev/null; then
            tail -n 20 /root/play.log
            echo "no-apt: ./play ended before the game started"
            return 1
        fi
        sleep 1
    done
    SECONDS=0
    while ((SECONDS < 5)); do
        if ! kill -0 "$game" 2>/dev/null; then
            tail -n 20 /root/play.log
            echo "no-apt: the game started but ended within 5 s"
            return 1
        fi
        sleep 0.5
    done
    kill "$game"
    wait "$game" || true
    echo "no-apt: ./play built and started the game, which ran 5 s"
    ./test normal
}

# With SDL2_mixer's development files taken away, ./play must name the one command that adds
# them, to root and to another user, and build nothing; then they are put back.
try_missing_sdl_mixer() {
    set -euo pipefail
    local pc header aside copy out status
    pc=$(pkg-config --variable=pcfiledir SDL2_mixer)/SDL2_mixer.pc
    header=$(pkg-config --variable=includedir SDL2_mixer)/SDL2/SDL_mixer.h
    aside=$(mktemp -d)
    mv "$pc" "$header" "$aside/"
    status=0
    out=$(./play 2>&1) || status=$?
    if ((status == 0)) || [[ $out != *"dnf install SDL2_mixer-devel"* ]] || [[ -e build ]]; then
        echo "$out"
        echo "no-apt: without SDL2_mixer's files, ./play (as root) did not stop naming dnf install SDL2_mixer-devel"
        return 1
    fi
    # Another user's copy of the scripts, as /root is closed to it.
    copy=$(mktemp -d)
    cp -r tools CMakeLists.txt "$copy/"
    chmod -R a+rX "$copy"
    status=0
    out=$(setpriv --reuid=nobody --regid=nogroup --clear-groups "$copy/tools/install-deps" play 2>&1) || status=$?
    if ((status == 0)) || [[ $out != *"sudo dnf install SDL2_mixer-devel"* ]]; then
        echo "$out"
        echo "no-apt: without SDL2_mixer's files, install-deps (as nobody) did not say sudo dnf install SDL2_mixer-devel"
        return 1
    fi
    rm -rf "$copy"
    mv "$aside/SDL2_mixer.pc" "$pc"
    mv "$aside/SDL_mixer.h" "$header"
    rmdir "$aside"
    echo "no-apt: without SDL2_mixer's files, ./play said: $(grep -m 1 'dnf install' <<<"$out" | sed 's/^ *//')"
}

# The host's Debian mirror from apt's SOURCES file, in a form debootstrap takes: a local
# mirror list gives its first mirror; a list on the network, or a source debootstrap cannot
# read, is refused with a note, and nothing is printed.
try_mirror() { # SOURCES
    local uri
    uri=$(awk '$1 == "URIs:" { for (i = 2; i <= NF; ++i) if ($i !~ /security/) { print $i; exit } }' \
        "$1" 2>/dev/null || true)
    if [[ $uri == mirror+file:* ]]; then
        uri=$(awk '$1 !~ /^#/ && NF { print $1; exit }' "${uri#mirror+file:}" 2>/dev/null || true)
    fi
    case $uri in
    http://* | https://* | file:/*) echo "$uri" ;;
    "") ;;
    *) echo "note: the host's mirror $uri is not one debootstrap takes; using Debian's default" >&2 ;;
    esac
}
