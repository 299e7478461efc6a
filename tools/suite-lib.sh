# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash disable=SC2154 # suite_tmp is set by the script that sources this
# What ./test and tools/cross-test share, so that both read a build and a ctest run alike:
# configuring and building, with a failure named where it happened, and a ctest run's result.
# Sourced by a script under `set -euo pipefail` that has set suite_tmp to a scratch directory of
# its own. Each function returns non-zero when what it ran failed, so it is called as the
# condition of if, && or ||; it then leaves a line for the summary in suite_result, and adds the
# failure to FAILURES, a file of tools/ctest-failures' lines.

suite_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
suite_result=""

suite_record_failure() { # FAILURES WHAT WHERE MESSAGE: one line of tools/ctest-failures' form
    printf '0\t%s\tFailed\t%s\t%s\t\n' "$2" "$3" "$4" >>"$1"
}

suite_configure() { # FAILURES LOG BUILD_DIR CMAKE_ARGS...: cmake -S . -B BUILD_DIR
    local failures=$1 log=$2 dir=$3 out=$suite_tmp/configure.out status=0
    shift 3
    cmake -S . -B "$dir" "$@" >"$out" 2>&1 || status=$?
    cat "$out" >>"$log"
    ((status == 0)) && return 0
    tail -n 20 "$out"
    local first where
    first=$(grep -m 1 '^CMake Error' "$out" || tail -n 1 "$out")
    where=$(sed -n -E 's/^CMake Error at ([^ ]+:[0-9]+).*/\1/p' <<<"$first")
    suite_record_failure "$failures" "configuring $dir" "$where" "$first"
    suite_result="configuring $dir failed"
    return 1
}

# The screen gets the progress lines only, and the errors when the build fails. The grep that
# picks the progress lines finds none in an up-to-date tree: it must not make the build look
# failed, nor may the filter's status hide the build's.
suite_build() { # FAILURES LOG BUILD_DIR CMAKE_BUILD_ARGS...: cmake --build BUILD_DIR
    local failures=$1 log=$2 dir=$3 out=$suite_tmp/build.out status=0
    shift 3
    cmake --build "$dir" "$@" 2>&1 | tee "$out" |
        { grep --line-buffered -E '^\[ *[0-9]+%\] (Building|Linking)' || true; } || status=$?
    cat "$out" >>"$log"
    ((status == 0)) && return 0
    grep -m 12 -E ': (fatal )?error: |undefined reference|Error [0-9]+|^FAILED: ' "$out" || tail -n 12 "$out"
    local failure where message target # tools/build-failure's three fields; where may be empty
    failure=$("$suite_tools/build-failure" . "$dir" "$out")
    where=${failure%%$'\t'*}
    failure=${failure#*$'\t'}
    message=${failure%$'\t'*}
    target=${failure##*$'\t'}
    suite_record_failure "$failures" "building $dir${target:+ (target $target)}" "$where" "$message"
    suite_result="building $dir failed${target:+ in target $target}"
    return 1
}

# What a finished ctest run came to, from its console output (CONSOLE), the build tree's
# LastTest.log and ctest's exit status: "all N tests passed", "F of N tests failed", with ", S
# skipped"; a run that tested nothing fails, as does one that ctest ended without a failed test.
suite_ctest_result() { # FAILURES CONSOLE BUILD_DIR CTEST_STATUS
    local failures=$1 console=$2 dir=$3 status=$4 total skipped bad
    "$suite_tools/ctest-failures" . "$console" "$dir" >"$suite_tmp/ctest.failures"
    cat "$suite_tmp/ctest.failures" >>"$failures"
    total=$(grep -c -E '^ *[0-9]+/[0-9]+ Test +#' "$console" || true)
    skipped=$(grep -c -E '^ *[0-9]+/[0-9]+ Test +#.*\*\*\*Skipped' "$console" || true)
    bad=$(wc -l <"$suite_tmp/ctest.failures")
    if ((bad == 0 && (status != 0 || total == 0))); then
        local last
        last=$(tail -n 1 "$console")
        grep -m 1 -E 'No tests were found|Error|error' "$console" || echo "$last"
        if ((total == 0)); then suite_result="ctest ran no test: $last"; else suite_result="ctest failed: $last"; fi
        suite_record_failure "$failures" "ctest in $dir" "" "$last"
        return 1
    fi
    suite_result="all $total tests passed"
    ((bad)) && suite_result="$bad of $total tests failed"
    ((skipped)) && suite_result+=", $skipped skipped"
    ((status == 0 && bad == 0))
}

# The reasons the tests that CONSOLE shows skipped give, a line each, cut to WIDTH. They are read
# from BUILD_DIR's LastTest.log, which a ctest that ran no test leaves as the run before left it,
# and where ctest calls a skipped test passed: its output's "SKIP: " line (the end-to-end driver's),
# else the line after GoogleTest's ": Skipped", else its last line.
suite_skipped() { # CONSOLE BUILD_DIR WIDTH
    local lastlog=$2/Testing/Temporary/LastTest.log
    [[ -f $lastlog ]] || return 0
    awk -v width="$3" '
        FNR == NR {
            if ($0 ~ /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .*\*\*\*Skipped/) {
                name = $0; sub(/^.*Test +#[0-9]+: /, "", name); sub(/ .*$/, "", name); skipped[name] = 1
            }
            next
        }
        /^[0-9]+\/[0-9]+ Testing: / { name = $3; output = 0; next }
        /^Output:$/ && (name in skipped) { getline; output = 1; said = gtest = last = ""; after = 0; next }
        output && /^<end of output>$/ {
            output = 0
            reason = said != "" ? said : gtest != "" ? gtest : last
            line = "   skipped " name ": " reason
            if (length(line) > width) { line = substr(line, 1, width - 3); sub(/[\200-\377]+$/, "", line); line = line "..." }
            print line
            next
        }
        output {
            if (after && gtest == "") gtest = $0
            after = $0 ~ /: Skipped$/
            if (said == "" && match($0, /(^|\] )SKIP: /)) said = substr($0, RSTART + RLENGTH)
            if ($0 != "") last = $0
        }' "$1" "$lastlog"
}
