#!/usr/bin/env bash
# Times the start of the real lurrin binary on the e2e library's private X display with openbox,
# interleaved run by run with bare Qt windows started the same way (bench/bare_window), and
# prints a table with the ratios, the ranges of RUNS runs and the load at the start and the end.
# It is for reading, not a test: nothing in it passes or fails on a figure.
#
#   splash painted            from the start of the process until its first window drew
#                             anything, beside a bare window that draws one label in the
#                             splash's font (bare_window label)
#   main window after a key   from a key at the splash until the main window drew anything,
#                             beside the bare label window's blank QMainWindow after a key
#   blank QMainWindow         a bare blank QMainWindow from its start (bare_window empty)
#   peak resident memory      once the main window (the blank one) has drawn, beside the bare
#                             label window's
#
# "Drew" is read off the X server: a watcher (linux/start_watch.c) asks the DAMAGE extension for
# every rectangle drawn on each window created, with its owner's process id and its title.
#
# Usage: start_e2e.sh BUILD_DIR [RUNS]    (BUILD_DIR holds lurrin and bench/; RUNS default 12)
# LURRIN_BIN measures another lurrin beside this build's bare windows.
#
# With the Windows build's folder (build/windows: lurrin.exe, tests/bare_qt_window.exe and
# tests/bare_window.exe in it), the same under Wine, in a prefix of the run's own, after one
# start of each to warm it up: lurrin.exe's splash painted beside the bare label window's and a
# bare static Qt window's (one empty frameless window) first paint.
# shellcheck source-path=SCRIPTDIR source=../tests/e2e/e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../tests/e2e/e2e_lib.sh"

build_dir=${1:-}
runs=${2:-12}
bench_dir=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
wine=false
[[ -n $build_dir && -f $build_dir/lurrin.exe ]] && wine=true
if [[ -z $build_dir ]] || { ! $wine && [[ ! -x $build_dir/lurrin || ! -x $build_dir/bench/bare_window ]]; }; then
    echo "usage: $0 BUILD_DIR [RUNS]   (BUILD_DIR with lurrin and bench/bare_window, or" \
        "with lurrin.exe and tests/bare_qt_window.exe)" >&2
    exit 2
fi
build_dir=$(realpath -- "$build_dir")
if $wine; then
    lurrin_bin=$build_dir/lurrin.exe
    # shellcheck source=../tests/e2e/windows/wine_lib.sh
    source "$e2e_dir/windows/wine_lib.sh"
else
    lurrin_bin=$(realpath -- "${LURRIN_BIN:-$build_dir/lurrin}")
fi
if ! printf '#include <X11/extensions/Xdamage.h>\n' | cc -E - >/dev/null 2>&1; then
    echo "missing the DAMAGE extension's headers (install: libxdamage-dev)" >&2
    exit 1
fi
export LURRIN_E2E_TIME_LIMIT=${LURRIN_E2E_TIME_LIMIT:-3600}

results=""  # set by run, in the work folder
watch_log=""
record() { echo "$1|$2" >>"$results"; }

# The time of the first rectangle drawn, after line $1 of the watcher's log, on a window of
# process $2; with $3, only on a window titled so. Called through poll.
# shellcheck disable=SC2317
first_drawn() {
    awk -v since="$1" -v pid="$2" -v title="${3:-}" '
        NR > since && $1 == "damage" && $4 == pid {
            name = $0
            for (i = 0; i < 8; i++) sub(/^[^ ]+ /, "", name)
            if (title == "" || name == title) { print $2; found = 1; exit }
        }
        END { exit !found }' "$watch_log"
}

# Waits until first_drawn "$@" has an answer, for 30 s at most; prints it.
await_drawn() {
    local drawn
    drawn=$(poll 30000 first_drawn "$@") || fail "no window of process $2 drew within 30 s"
    echo "$drawn"
}

peak_kib() { awk '$1 == "VmHWM:" {print $2}' "/proc/$program_pid/status"; }

# Waits until the first window of the program is the active one: a key then reaches it.
await_active_splash() {
    local splash
    splash=$(poll 10000 splash_window) || fail "no splash window"
    poll 10000 is_active "$splash" >/dev/null || fail "the splash did not become active"
}

stop_program() {
    stop_pid "$program_pid"
    forget_pid 1-lurrin
}

# One start of $1 (lurrin, label or empty); records what it measured.
one_start() {
    local which=$1 since started drawn keyed main_title_now
    since=$(wc -l <"$watch_log")
    started=$(now_ms)
    # start_program passes no arguments: bare_window takes its mode from the environment.
    case $which in
        lurrin) start_program "$work/config" "$lurrin_bin" ;;
        *) BARE_WINDOW_MODE=$which start_program "$work/config" "$build_dir/bench/bare_window" ;;
    esac
    drawn=$(await_drawn "$since" "$program_pid")
    case $which in
        lurrin)
            record "splash painted" $((drawn - started))
            main_title_now=$main_title
            ;;
        label)
            record "floor:splash painted" $((drawn - started))
            main_title_now="Bare Window"
            ;;
        empty)
            record "blank QMainWindow painted" $((drawn - started))
            stop_program
            return 0
            ;;
    esac
    await_active_splash
    since=$(wc -l <"$watch_log")
    keyed=$(now_ms)
    xdotool key --delay 0 x
    drawn=$(await_drawn "$since" "$program_pid" "$main_title_now")
    if [[ $which == lurrin ]]; then
        record "main window after a key" $((drawn - keyed))
        sleep 0.5
        record "peak resident KiB" "$(peak_kib)"
    else
        record "floor:main window after a key" $((drawn - keyed))
        sleep 0.5
        record "floor:peak resident KiB" "$(peak_kib)"
    fi
    stop_program
}

# One start under Wine of lurrin.exe, the bare label window or the bare static Qt window; $2
# says whether it is recorded or only warms the prefix up.
one_wine_start() {
    local which=$1 recorded=$2 since started drawn program=$lurrin_bin
    case $which in
        label) program=$(test_program bare_window.exe) ;;
        empty) program=$(test_program bare_qt_window.exe) ;;
    esac
    since=$(wc -l <"$watch_log")
    started=$(now_ms)
    # Wine hands the environment on to the Windows program.
    BARE_WINDOW_MODE=label start_windows_program "$program"
    drawn=$(await_drawn "$since" "$program_pid")
    if $recorded; then
        case $which in
            lurrin) record "splash painted" $((drawn - started)) ;;
            label) record "floor:splash painted" $((drawn - started)) ;;
            empty) record "floor:bare static Qt window" $((drawn - started)) ;;
        esac
    fi
    stop_program
    wait "$program_pid" 2>/dev/null || true
}

values() { awk -F'|' -v o="$1" '$1 == o {print $2}' "$results"; }

# Smallest-largest of the figures on standard input, and their median in brackets.
range() {
    sort -g | awk '{v[NR] = $1}
        END {
            if (NR == 0) exit
            m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%s (%g)\n", v[1] == v[NR] ? v[1] : v[1] "-" v[NR], m
        }'
}

ratios() {
    paste -d' ' <(values "$1") <(values "floor:$2") |
        awk '$2 > 0 {printf "%.2f\n", $1 / $2}' | range
}

# The table's head, its first two columns named $1 and $2, and a row for each "step|floor" line
# of standard input.
table() {
    local step floor
    printf '\n%-23s | %-21s | %-25s | %-21s | %s\n' "$1" "$2" "floor" "floor (ms)" "ratio"
    printf '%s\n' "------------------------|-----------------------|---------------------------|-----------------------|-----------------"
    while IFS='|' read -r step floor; do
        printf '%-23s | %-21s | %-25s | %-21s | %s\n' "$step" "$(values "$step" | range)" \
            "$floor" "$(values "floor:$floor" | range)" "$(ratios "$step" "$floor")"
    done
}

print_table() {
    if $wine; then
        table "step (ms), under Wine" lurrin.exe <<'EOF'
splash painted|splash painted
splash painted|bare static Qt window
EOF
        echo "(floors: 'splash painted' is the bare label window's, in the splash's fonts; the bare"
        echo " static Qt window shows one empty frameless window; $runs interleaved runs after one of"
        echo " each; ranges are smallest-largest (median), ratios run by run)"
        return 0
    fi
    table "step (ms)" lurrin <<'EOF'
splash painted|splash painted
splash painted|blank QMainWindow painted
main window after a key|main window after a key
main window after a key|blank QMainWindow painted
peak resident KiB|peak resident KiB
EOF
    echo "(floors: 'splash painted' is the bare label window's, 'main window after a key' the"
    echo " blank QMainWindow that follows it, 'peak resident KiB' the bare label window's with it;"
    echo " $runs interleaved runs; ranges are smallest-largest (median), ratios run by run)"
}

run() {
    local r which
    mkdir -p "$work/config"
    results="$work/results"
    watch_log="$work/start_watch.log"
    echo "load at the start: $(cat /proc/loadavg)"
    echo "lurrin: $lurrin_bin"
    cc -O2 -o "$work/start_watch" "$bench_dir/linux/start_watch.c" -lXdamage -lX11 ||
        fail "could not build start_watch"
    "$work/start_watch" >"$watch_log" &
    remember_pid 2-watch "$!"
    poll 10000 test -s "$watch_log" >/dev/null || fail "the watcher did not start"
    if $wine; then
        start_wine_prefix
        for which in lurrin label empty; do one_wine_start "$which" false; done
        for ((r = 0; r < runs; r++)); do
            for which in lurrin label empty; do one_wine_start "$which" true; done
        done
        print_table
        echo "load at the end: $(cat /proc/loadavg)"
        return 0
    fi
    for ((r = 0; r < runs; r++)); do
        for which in lurrin label empty; do
            one_start "$which"
        done
    done
    # The blank QMainWindow is the floor of two rows: its figures stand under both names.
    values "blank QMainWindow painted" | while read -r ms; do
        record "floor:blank QMainWindow painted" "$ms"
    done
    print_table
    echo "load at the end: $(cat /proc/loadavg)"
}

e2e_main "$lurrin_bin"
