# SPDX-License-Identifier: GPL-3.0-or-later
# Ending the processes a script started, for the end-to-end scenarios' driver and the window
# benchmark. A signal goes only to a child the shell has not seen end: once the shell has reaped
# a child, its number may already be another process's; until then the number is held, even by
# a child that has just ended.

# child_running PID: whether PID is such a child of this shell, running or stopped.
child_running() {
    local pid
    [[ $1 =~ ^[0-9]+$ ]] || return 1
    for pid in $(jobs -rp) $(jobs -sp); do
        [[ $pid == "$1" ]] && return 0
    done
    return 1
}

# end_child PID: asks the child with SIGTERM (and SIGCONT, should it be stopped), kills it when it
# has not gone after a while (a program may catch SIGTERM and never act on it), and reaps it. Its
# status is no failure, even under set -e in a trap.
end_child() {
    child_running "$1" || return 0
    kill "$1" 2>/dev/null || true
    kill -CONT "$1" 2>/dev/null || true
    local end=$((SECONDS + 10))
    while child_running "$1" && ((SECONDS < end)); do
        sleep 0.05
    done
    if child_running "$1"; then kill -KILL "$1" 2>/dev/null || true; fi
    wait "$1" 2>/dev/null || true
}

# process_start PID: when the process PID started (in clock ticks after boot), which tells it from
# a later process given the same number; fails where none runs under that number, or only its
# remains wait to be reaped.
process_start() {
    local stat fields
    [[ $1 =~ ^[0-9]+$ ]] || return 1
    { stat=$(<"/proc/$1/stat"); } 2>/dev/null || return 1
    # The fields after the name, which may itself hold spaces and parentheses: the state first,
    # the start time twentieth.
    read -r -a fields <<<"${stat##*) }"
    [[ ${fields[0]} != Z && -n ${fields[19]-} ]] || return 1
    echo "${fields[19]}"
}

# end_process PID START: ends, as end_child does, a process that is no child of this shell (one
# that a child started in a session of its own), known by its number and its start time
# (process_start). A number now held by a process that started at another time gets no signal;
# the process is reaped by its parent, not here.
_same_process() { [[ -n $2 && $(process_start "$1") == "$2" ]]; }
end_process() {
    _same_process "$1" "${2-}" || return 0
    kill "$1" 2>/dev/null || true
    kill -CONT "$1" 2>/dev/null || true
    local end=$((SECONDS + 10))
    while _same_process "$1" "$2" && ((SECONDS < end)); do
        sleep 0.05
    done
    _same_process "$1" "$2" || return 0
    kill -KILL "$1" 2>/dev/null || true
    end=$((SECONDS + 10))
    while _same_process "$1" "$2" && ((SECONDS < end)); do
        sleep 0.05
    done
}
