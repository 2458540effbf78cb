# shellcheck shell=bash
# Sourced by the end-to-end benchmarks, on top of the e2e library: a watcher of what the program
# draws, waits for it to go idle and for a box to be painted, and the keywords they measure with.
# A benchmark sets, before using them, program_pid (start_watched does), and `work` is the e2e
# library's.

# shellcheck source-path=SCRIPTDIR source=../tests/e2e/e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../tests/e2e/e2e_lib.sh"

bench_dir=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
# The whole run, not one e2e case, is what the library's time limit then bounds.
export LURRIN_E2E_TIME_LIMIT=${LURRIN_E2E_TIME_LIMIT:-7200}

# The main window's client area is 546 pixels high; above it is the menu bar. The caret's
# blinking repaints 16 pixels of width at most.
readonly client_height=546 caret_width=16

window="" damage_log="" menu_height=0

need_damage_headers() {
    if ! printf '#include <X11/extensions/Xdamage.h>\n' | cc -E - >/dev/null 2>&1; then
        echo "missing the DAMAGE extension's headers (install: libxdamage-dev)" >&2
        exit 1
    fi
}

# Builds the helpers named (linux/NAME.c) into the work folder.
compile_helpers() {
    local helper
    for helper in "$@"; do
        cc -O2 -o "$work/$helper" "$bench_dir/linux/$helper.c" -lXdamage -lXfixes -lX11 ||
            fail "could not build $helper"
    done
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$program_pid/stat"; }

# Returns once the program's CPU time has stood still (a tick at most) for 300 ms; fails after
# $1 ms, the program still busy.
went_idle_within() {
    local last now still=0 deadline
    deadline=$(($(now_ms) + $1))
    last=$(cpu_ticks)
    while (($(now_ms) < deadline)); do
        sleep 0.1
        now=$(cpu_ticks)
        if ((now - last <= 1)); then still=$((still + 1)); else still=0; fi
        last=$now
        ((still >= 3)) && return 0
    done
    return 1
}

idle() { went_idle_within 600000 || fail "the program did not go idle within 10 minutes"; }
# For a program that may never go idle: returns after $1 ms all the same.
idle_at_most() { went_idle_within "$1" || true; }

# Starts program $1, waits for its window titled $2, gives it the focus, starts the damage
# watcher (compile_helpers damage_watch) on it and lets the program go idle.
start_watched() {
    local program=$1 title=$2 height
    start_program "$work/config" "$program"
    window=$(poll 20000 window_with_title "$title") || fail "no window '$title' within 20 s"
    activate "$window"
    height=$(xwininfo -id "$window" | awk '/^ *Height:/ {print $2}')
    menu_height=$((height - client_height))
    damage_log="$work/damage-$program_pid.log"
    "$work/damage_watch" "$window" >"$damage_log" &
    remember_pid 2-damage "$!"
    poll 10000 test -s "$damage_log" >/dev/null || fail "the damage watcher did not start"
    idle
}

stop_watched() {
    stop_pid "$(cat "$work/pids/2-damage")"
    forget_pid 2-damage
    stop_pid "$program_pid"
    forget_pid 1-lurrin
}

# The time of the first rectangle over box $2 ("left top width height" in the client area),
# wider than the caret's, after line $1 of the damage log.
first_paint() {
    local left top width height
    read -r left top width height <<<"$2"
    awk -v since="$1" -v left="$left" -v top="$((top + menu_height))" -v width="$width" \
        -v height="$height" -v caret="$caret_width" '
        NR > since && $1 == "damage" && $4 > caret &&
            $2 < left + width && $2 + $4 > left && $3 < top + height && $3 + $5 > top {
            print $6
            exit
        }' "$damage_log"
}

# Runs the xdotool commands after box $1; prints the ms from just before them until the box
# was painted, or "-" when it was not within 5 minutes.
until_painted() {
    local box=$1 since started painted deadline
    shift
    since=$(wc -l <"$damage_log")
    started=$(now_ms)
    xdotool "$@"
    deadline=$((started + 300000))
    while painted=$(first_paint "$since" "$box") && [[ -z $painted ]]; do
        if (($(now_ms) > deadline)); then
            echo "warning: the box was not painted after: $*" >&2
            echo "-"
            return 0
        fi
        sleep 0.005
    done
    echo $((painted - started))
}

# $1 bytes of keywords into file $2, as bench/keyword_list.h makes them: one phrase in eight
# with a '"' pair and an '&'.
keywords_file() {
    local unit="" i
    for ((i = 0; i < 7; i++)); do unit+="web design, seo, html, "; done
    unit+='"web design", seo & sem, html, '
    # Only head's status counts: yes and tr end by SIGPIPE once it has enough.
    (set +o pipefail; yes "$unit" | tr -d '\n' | head -c "$1") >"$2"
}
