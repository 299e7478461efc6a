# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by tools/install-deps and tools/install-deps-elsewhere: the requirements table
# (tools/requirements), which family of systems this is, and the versions the build asks for.

requirements=$(dirname "${BASH_SOURCE[0]}")/requirements
project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The table's rows without comments, a row a line, whitespace-separated:
#   id for tags debian fedora arch opensuse probe what...
requirement_rows() {
    grep -v -E '^[[:space:]]*(#|$)' "$requirements"
}

# KEY: a field of os-release, unquoted; empty where there is none. The file is read as data,
# never sourced. POKKEL_OS_RELEASE names another file, for the tests.
os_field() {
    local file=${POKKEL_OS_RELEASE:-/etc/os-release}
    [[ -r $file || -n ${POKKEL_OS_RELEASE-} ]] || file=/usr/lib/os-release
    [[ -r $file ]] || return 0
    sed -n -E "s/^$1=\"?([^\"]*)\"?\$/\\1/p" "$file" | tail -n 1
}

# The family whose package names and commands serve this system: debian, fedora, arch,
# opensuse, or unknown; from os-release's ID, then its ID_LIKE.
system_family() {
    local id
    for id in $(os_field ID) $(os_field ID_LIKE); do
        case $id in
        debian | ubuntu) echo debian; return ;;
        fedora | rhel | centos) echo fedora; return ;;
        arch | archlinux) echo arch; return ;;
        opensuse* | suse | sles) echo opensuse; return ;;
        esac
    done
    echo unknown
}

# The system's name for messages: os-release's PRETTY_NAME, else "this system".
system_name() {
    local name
    name=$(os_field PRETTY_NAME)
    echo "${name:-this system}"
}

# The oldest CMake and Qt the build takes, as CMakeLists.txt asks for them.
cmake_needed() {
    sed -n -E 's/^cmake_minimum_required\(VERSION ([0-9.]+)\).*/\1/p' "$project_root/CMakeLists.txt"
}
qt_needed() {
    sed -n -E 's/^find_package\(Qt6 ([0-9.]+) .*/\1/p' "$project_root/CMakeLists.txt"
}

# VERSION MINIMUM: whether VERSION is older than the dotted MINIMUM. VERSION may be a package's,
# with an epoch and a revision (1:3.22.1-1ubuntu1, 6.2.4+dfsg-2): its upstream part counts.
older_than() {
    local v=${1#*:} i x y
    v=${v%%[-+~]*}
    local -a have want
    IFS=. read -r -a have <<<"$v"
    IFS=. read -r -a want <<<"$2"
    for ((i = 0; i < ${#want[@]}; ++i)); do
        x=${have[i]:-0}
        x=${x%%[!0-9]*}
        y=${want[i]}
        ((10#${x:-0} < 10#$y)) && return 0
        ((10#${x:-0} > 10#$y)) && return 1
    done
    return 1
}

# Mutter has no nested mode from this version on: the end-to-end tests then show it through its
# development kit (tools/requirements' devkit rows, tests/e2e/xdrive.sh).
mutter_unnested=49

# SEPARATOR ITEM...: the items joined by SEPARATOR.
joined() {
    local separator=$1 out=""
    shift
    for item; do out+=${out:+$separator}$item; done
    echo "$out"
}
