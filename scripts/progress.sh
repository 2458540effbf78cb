# shellcheck shell=bash
# A long command with its output in a log, and a line on standard error at least once a minute
# while it runs, so that a run that takes half an hour shows that it is alive and how far it is.
# Sourced by scripts/build-qt-windows.sh.

# run_with_progress WHAT LOG COMMAND...: runs COMMAND with its output in LOG; every
# LURRIN_PROGRESS_SECONDS (60) prints "WHAT: N min, LAST LOG LINE", the last line being Ninja's
# "[812/5126] ..." in a build. Returns COMMAND's status.
run_with_progress() {
    local what=$1 log=$2
    shift 2
    local interval=${LURRIN_PROGRESS_SECONDS:-60} started=$SECONDS status="" finished outcome last
    # The command's status comes down a pipe when it ends, so that the wait for it is a read with
    # the interval as its timeout: each line comes on time, and the end is seen at once.
    exec {finished}< <(
        status=0
        "$@" </dev/null >"$log" 2>&1 || status=$?
        echo "$status"
    )
    while :; do
        outcome=0
        read -r -t "$interval" status <&"$finished" || outcome=$?
        # Above 128: the time ran out. Else the status came, or the pipe ended without one.
        ((outcome > 128)) || break
        last=$(tail -n 1 -- "$log" 2>/dev/null | tr -d '\r' | cut -c 1-100)
        echo "$what: $(((SECONDS - started) / 60)) min${last:+, $last}" >&2
    done
    exec {finished}<&-
    [[ $status =~ ^[0-9]+$ ]] || status=1
    return "$status"
}
