#!/usr/bin/env bash
# Measures the keywords box of the real lurrin binary end to end, on the e2e library's private X
# display with openbox, side by side with a stock QLineEdit holding the same text (bench/stock_line_edit),
# at 1 MiB and 10 MiB of keywords, and prints a table. It is for reading, not a test: nothing
# in it passes or fails on a figure.
#
# "Until painted" is read off the X server: a watcher asks the DAMAGE extension for every
# rectangle the program puts on its window and notes when it came. A step is timed from just
# before its keys are sent until the first rectangle over the keywords box that is wider than
# the caret's (narrower ones are its blinking). Between steps the program is let go idle (its
# CPU time standing still for 300 ms), for 3 s at most: a stock QLineEdit with 10 MiB draws its
# whole text again for each blink of the caret and is never idle, and a key then waits for the
# drawing under way, as a user's would. The keys of a step go without xdotool's pause between
# key events (12 ms by default, half of it between Ctrl and V), so that a figure starts when the
# key itself is sent; xdotool's start is still in every figure, and how long it takes until its
# key reaches a bare window of the display is printed first.
#
#   paste                Ctrl+V into the empty, focused box
#   type at the end      one character, the caret at the end
#   type in the middle   one character, the caret in the middle
#   click, End, Ctrl+A   from the focus elsewhere: a click into the box, End, select all, each
#                        until painted, and the three added up
#   Clear                Alt+C with the text in the focused box
#   idle CPU             CPU time per second over 30 s, the text in the focused box; by
#                        /proc/PID/stat, and by perf stat where perf may watch the process
#   resident memory      after the first and the fifth of five rounds, in a fresh program: in
#                        lurrin paste, Generate, Copy To Clipboard, Clear, each step let go idle
#                        and the first round's resident size noted after each; in the stock box
#                        paste, Ctrl+A, Ctrl+C, Clear
#
# Usage: keywords_box_e2e.sh PATH_TO_LURRIN PATH_TO_STOCK_LINE_EDIT [RUNS]   (RUNS default 3)
# SIZES (bytes, default "1048576 10485760") and IDLE_SECONDS (default 30) change the sizes
# and the idle time, for a quick look. SHOTS=DIR keeps pictures there: the box after the paste and
# after typing at the end, and in lurrin the window after each step of the first memory round.
# shellcheck source-path=SCRIPTDIR source=bench_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/bench_lib.sh"

lurrin_bin=${1:-}
stock_bin=${2:-}
runs=${3:-3}
read -r -a sizes <<<"${SIZES:-1048576 10485760}"
idle_seconds=${IDLE_SECONDS:-30}
shots=${SHOTS:-}
if [[ -z $lurrin_bin || ! -x $lurrin_bin || -z $stock_bin || ! -x $stock_bin ]]; then
    echo "usage: $0 PATH_TO_LURRIN PATH_TO_STOCK_LINE_EDIT [RUNS]" >&2
    exit 2
fi
lurrin_bin=$(realpath -- "$lurrin_bin")
stock_bin=$(realpath -- "$stock_bin")
if [[ -n $shots ]]; then mkdir -p "$shots" && shots=$(realpath -- "$shots"); fi

need_damage_headers

readonly lurrin_title="Brisvel - Completely Free Software - Check Out www.ostwick.example"
readonly stock_title="Stock QLineEdit"
# The keywords box is at (8, 304), 513 x 49, in both programs' client areas.
readonly box_x=8 box_y=304 box_width=513 box_height=49
readonly keywords_box="$box_x $box_y $box_width $box_height"

# --- the keywords --------------------------------------------------------------------------

on_clipboard() { timeout 10 xclip -selection clipboard -i <"$1"; }
clipboard_to() { timeout 120 xclip -o -selection clipboard >"$1" 2>/dev/null; }

# --- one program under measurement ---------------------------------------------------------

box_top=0

# The box's top in the window, below the menu bar, for the pointer and the pictures.
start() {
    start_watched "$1" "$2"
    box_top=$((menu_height + box_y))
}

# Runs the xdotool commands and lets the program go idle, for 3 s at most.
settled() {
    xdotool "$@"
    idle_at_most 3000
}

# Runs the xdotool commands and waits until the box has been painted for them: the way to know
# that a paste has arrived, where the program may never go idle.
painted() {
    [[ $(until_painted "$keywords_box" "$@") != - ]]
}

# Runs the xdotool commands and waits until the program is idle, however long that takes.
finished() {
    xdotool "$@"
    idle
}

# The pointer over the box, over an empty spot of the window, or off the window (so that no
# tooltip comes up); pressing and releasing the button is then a click without xdotool's
# 100 ms pause in "click".
pointer_to() {
    local x y
    read -r x y < <(xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x = $4}
        /Absolute upper-left Y:/ {print x, $4}')
    case $1 in
        box) xdotool mousemove $((x + box_x + 6)) $((y + box_top + 10)) ;;
        away) xdotool mousemove 1270 1010 ;;
    esac
}

resident_mib() { awk '/^VmRSS:/ {printf "%.0f", $2 / 1024}' "/proc/$program_pid/status"; }
peak_mib() { awk '/^VmHWM:/ {printf "%.0f", $2 / 1024}' "/proc/$program_pid/status"; }

# With SHOTS: the box, or the whole window, as it is now, in SHOTS/NAME.png.
shot_box() {
    [[ -n $shots ]] || return 0
    import -window "$window" -crop "${box_width}x${box_height}+${box_x}+${box_top}" +repage \
        "$shots/$1.png"
}
shot_window() {
    [[ -n $shots ]] || return 0
    import -window "$window" "$shots/$1.png"
}

# Results, one line each: "program|size|operation|value".
results=""  # set by run, in the work folder
record() { echo "$1|$2|$3|$4" >>"$results"; }

# Records, `runs` times, the ms from just before an xdotool key until the key reached the bare
# window of key_lag, which has the focus meanwhile; then gives the focus back to the program.
xdotool_lag() {
    # A log of its own: the one before might still be seen before the new one is created.
    local log="$work/key-lag-$name-$size.log" lag_window run started keys arrived i
    "$work/key_lag" >"$log" &
    remember_pid 3-key-lag "$!"
    poll 10000 test -s "$log" >/dev/null || true
    lag_window=$(awk '/^ready/ {print $2}' "$log")
    [[ -n $lag_window ]] || fail "the key watcher did not start"
    # Waits until the window manager has mapped it and given it the focus.
    timeout 10 xdotool windowactivate --sync "$lag_window" >/dev/null 2>&1 ||
        echo "warning: the key watcher's window did not get the focus" >&2
    for ((run = 0; run < runs; run++)); do
        sleep 0.2
        keys=$(grep -c '^key' "$log" || true)
        started=$(now_ms)
        xdotool key --delay 0 shift
        for ((i = 0; i < 500; i++)); do
            arrived=$(awk -v n="$keys" '/^key/ && ++seen > n {print $2; exit}' "$log")
            [[ -n $arrived ]] && break
            sleep 0.01
        done
        [[ -n $arrived ]] && arrived=$((arrived - started)) || arrived=-
        record "$name" "$size" "xdotool's start, to its key" "$arrived"
    done
    stop_pid "$(cat "$work/pids/3-key-lag")"
    forget_pid 3-key-lag
    timeout 10 xdotool windowactivate --sync "$window" >/dev/null 2>&1
    idle_at_most 3000
}

# Whether the box holds `expected` (a file): Ctrl+A, Ctrl+C and a look at the clipboard.
holds() {
    settled key --delay 5 ctrl+a ctrl+c
    clipboard_to "$work/held" && cmp -s "$work/held" "$1"
}

# Alt+C empties the box; in lurrin it also moves the focus to Clear, as an access key does on
# Windows, and three Shift+Tabs (Exit, Generate, the keywords box) bring it back.
clear_box() {
    settled key alt+c
    if [[ $1 == lurrin ]]; then settled key shift+Tab shift+Tab shift+Tab; fi
}

measure() {
    local name=$1 size=$2 keywords=$3 run started ticks before after perf_ms expected click end all
    local first="$work/first" second="$work/second"
    head -c $((size / 2)) "$keywords" >"$first"
    tail -c +$((size / 2 + 1)) "$keywords" >"$second"
    pointer_to away

    xdotool_lag

    for ((run = 0; run < runs; run++)); do
        clear_box "$name"
        on_clipboard "$keywords"
        record "$name" "$size" "paste" "$(until_painted "$keywords_box" key --delay 0 ctrl+v)"
    done
    idle_at_most 3000
    shot_box "$name-$size-after-paste"
    holds "$keywords" || echo "warning: $name did not hold the $size pasted bytes" >&2

    settled key End
    for ((run = 0; run < runs; run++)); do
        idle_at_most 3000
        record "$name" "$size" "type at the end" "$(until_painted "$keywords_box" key --delay 0 x)"
    done
    idle_at_most 3000
    shot_box "$name-$size-after-typing-at-the-end"
    expected="$work/expected"
    { cat "$keywords"; printf 'x%.0s' $(seq "$runs"); } >"$expected"
    holds "$expected" || echo "warning: $name: the keys typed at the end did not land" >&2

    clear_box "$name"
    on_clipboard "$second"
    painted key ctrl+v
    settled key Home
    on_clipboard "$first"
    painted key ctrl+v
    idle_at_most 3000
    for ((run = 0; run < runs; run++)); do
        idle_at_most 3000
        record "$name" "$size" "type in the middle" \
            "$(until_painted "$keywords_box" key --delay 0 x)"
    done
    { cat "$first"; printf 'x%.0s' $(seq "$runs"); cat "$second"; } >"$expected"
    holds "$expected" || echo "warning: $name: the keys typed in the middle did not land" >&2

    for ((run = 0; run < runs; run++)); do
        settled key Tab
        pointer_to box
        click=$(until_painted "$keywords_box" mousedown 1 mouseup 1)
        end=$(until_painted "$keywords_box" key --delay 0 End)
        all=$(until_painted "$keywords_box" key --delay 0 ctrl+a)
        record "$name" "$size" "  click" "$click"
        record "$name" "$size" "  End" "$end"
        record "$name" "$size" "  Ctrl+A" "$all"
        if [[ $click == - || $end == - || $all == - ]]; then
            record "$name" "$size" "click, End, Ctrl+A" "-"
        else
            record "$name" "$size" "click, End, Ctrl+A" $((click + end + all))
        fi
        pointer_to away
    done

    on_clipboard "$keywords"
    for ((run = 0; run < runs; run++)); do
        clear_box "$name"
        painted key ctrl+v
        idle_at_most 3000
        record "$name" "$size" "Clear" "$(until_painted "$keywords_box" key --delay 0 alt+c)"
    done

    # Idle, the text in the focused box and its caret blinking.
    if [[ $name == lurrin ]]; then settled key shift+Tab shift+Tab shift+Tab; fi
    painted key ctrl+v
    sleep 3
    before=$(cpu_ticks)
    perf_ms=""
    if perf stat -x, -e task-clock -p "$program_pid" -o "$work/perf" -- sleep "$idle_seconds" \
        2>/dev/null; then
        perf_ms=$(awk -F, -v s="$idle_seconds" '/task-clock/ {printf "%.1f", $1 / s}' "$work/perf")
    else
        sleep "$idle_seconds"
    fi
    after=$(cpu_ticks)
    ticks=$(getconf CLK_TCK)
    record "$name" "$size" "idle CPU, ms per s (/proc)" "$(awk -v t=$((after - before)) \
        -v hz="$ticks" -v s="$idle_seconds" 'BEGIN {printf "%.1f", t * 1000 / hz / s}')"
    [[ -n $perf_ms ]] && record "$name" "$size" "idle CPU, ms per s (perf stat)" "$perf_ms"
}

# In lurrin, runs the xdotool commands of one step of a memory round and lets the program go
# idle; in the first round it notes the resident size and, with SHOTS, the window.
round_step() {
    local what=$1
    shift
    finished "$@"
    if ((round == 1)); then
        record "$name" "$size" "resident MiB, round 1, $what" "$(resident_mib)"
        shot_window "$name-$size-round-1-${what// /-}"
    fi
}

memory_rounds() {
    local name=$1 size=$2 keywords=$3 round
    for ((round = 1; round <= 5; round++)); do
        pointer_to box
        finished mousedown 1 mouseup 1
        pointer_to away
        on_clipboard "$keywords"
        # Each round ends with an empty box, which lets even the stock box go idle.
        if [[ $name == lurrin ]]; then
            # Alt+G moves the focus to Generate; backwards come the keywords box and Copy.
            round_step "paste" key ctrl+v
            round_step "Generate" key alt+g
            round_step "to Copy" key shift+Tab shift+Tab
            round_step "Copy" key space
            round_step "Clear" key alt+c
        else
            finished key --delay 5 ctrl+v ctrl+a ctrl+c alt+c
        fi
        if ((round == 1)); then record "$name" "$size" "resident MiB, round 1" "$(resident_mib)"; fi
    done
    record "$name" "$size" "resident MiB, round 5" "$(resident_mib)"
    record "$name" "$size" "peak resident MiB" "$(peak_mib)"
}

# --- the table ---------------------------------------------------------------------------------

range() {
    { grep -v '^-$' || true; } | sort -n | awk '{v[NR] = $1}
        END {if (NR == 1) print v[1]; else if (NR > 1) print v[1] "-" v[NR]}'
}

print_table() {
    local size label operation mine theirs
    printf '\n%-8s | %-32s | %-14s | %-14s\n' "keywords" "operation (ms unless said)" "lurrin" \
        "stock QLineEdit"
    printf '%s\n' "---------|----------------------------------|----------------|----------------"
    for size in "${sizes[@]}"; do
        if ((size >= 1048576)); then label="$((size / 1048576)) MiB"; else label="$((size / 1024)) KiB"; fi
        while IFS= read -r operation; do
            mine=$(awk -F'|' -v s="$size" -v o="$operation" \
                '$1 == "lurrin" && $2 == s && $3 == o {print $4}' "$results" | range)
            theirs=$(awk -F'|' -v s="$size" -v o="$operation" \
                '$1 == "stock" && $2 == s && $3 == o {print $4}' "$results" | range)
            printf '%-8s | %-32s | %-14s | %-14s\n' "$label" "$operation" "${mine:-n/a}" \
                "${theirs:-n/a}"
        done < <(awk -F'|' -v s="$size" '$2 == s && !seen[$3]++ {print $3}' "$results")
    done
    echo "($runs runs each; ranges are smallest-largest; '-' is a step after which the box was not"
    echo " painted; n/a, a step that program has not.)"
}

run() {
    local size program bin title
    mkdir -p "$work/config"
    results="$work/results"
    echo "load at the start: $(cat /proc/loadavg)"
    compile_helpers damage_watch key_lag
    for size in "${sizes[@]}"; do
        keywords_file "$size" "$work/keywords-$size"
        for program in lurrin stock; do
            bin=$lurrin_bin title=$lurrin_title
            [[ $program == stock ]] && bin=$stock_bin title=$stock_title
            echo "measuring $program at $size bytes..." >&2
            start "$bin" "$title"
            measure "$program" "$size" "$work/keywords-$size"
            stop_watched
            # Memory in a fresh program, so that the measurements above do not count.
            start "$bin" "$title"
            memory_rounds "$program" "$size" "$work/keywords-$size"
            stop_watched
        done
    done
    print_table
    echo "load at the end: $(cat /proc/loadavg)"
}

e2e_main "$lurrin_bin"
