#!/usr/bin/env bash
# Times each whole-text step of the real lurrin binary end to end, on the e2e library's private
# X display with openbox, and beside each step, in the same run, the floor that the system
# itself needs for the same bytes; prints a table with the ratios, the ranges of RUNS runs and
# the machine's load at the start and the end. It is for reading, not a test: nothing in it
# passes or fails on a figure.
#
#   step                                   until                         floor beside it
#   paste (Ctrl+V, keywords box)           the box is repainted          xclip -o of the same
#                                                                        bytes, xclip the owner;
#                                                                        and Qt's own read of
#                                                                        them (clipboard_read)
#   Generate (Alt+G)                       the output box is painted     one memcpy of the text
#                                                                        as UTF-16 (memcpy_floor)
#   first key in the output box            the box is repainted          an empty window's
#                                                                        repaint on a key
#   Copy To Clipboard (space on it)        xclip -o has the whole text   xclip -i of the same
#                                                                        bytes until xclip -o
#                                                                        has them all
#   Clear (Alt+C)                          the keywords box is repainted an empty window's
#                                                                        repaint on a key
#   peak resident memory over paste, Generate, Copy and Clear in a fresh program, in bytes a
#   character: all of it, and what the round added to the program's size before the paste
#
# "Painted" is read off the X server: a watcher (linux/damage_watch.c) asks the DAMAGE extension
# for every rectangle drawn on the window, and a step ends at the first one over its box wider
# than the caret's. Every figure starts just before xdotool sends the key, on both sides.
# Between steps the program is let go idle (its CPU time standing still for 300 ms).
#
# Then, at EXPOSE_SIZE bytes (default 200 MiB; 0 leaves it out), in a fresh program: during
# each of paste, Generate and Copy the window is covered and uncovered again and again
# (linux/expose_probe.c) and the ms until it drew again are noted, each and the longest; beside
# them, how long the step kept the program busy, and whether another cursor showed over the
# window while it was.
#
# Usage: floors_e2e.sh BUILD_DIR [RUNS]    (BUILD_DIR holds lurrin and bench/; RUNS default 5)
# SIZES (bytes, default "1048576 10485760 104857600") and EXPOSE_SIZE change the sizes.
# shellcheck source-path=SCRIPTDIR source=bench_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/bench_lib.sh"

build_dir=${1:-}
runs=${2:-5}
read -r -a sizes <<<"${SIZES:-1048576 10485760 104857600}"
expose_size=${EXPOSE_SIZE:-209715200}
if [[ -z $build_dir || ! -x $build_dir/lurrin || ! -x $build_dir/bench/memcpy_floor ||
    ! -x $build_dir/bench/bare_window || ! -x $build_dir/bench/clipboard_read ]]; then
    echo "usage: $0 BUILD_DIR [RUNS]   (BUILD_DIR with lurrin, bench/memcpy_floor, bench/clipboard_read and" \
        "bench/bare_window: the test preset's build/test)" >&2
    exit 2
fi
build_dir=$(realpath -- "$build_dir")
# LURRIN_BIN measures another lurrin beside this build's helpers: a build of an earlier commit.
lurrin_bin=$(realpath -- "${LURRIN_BIN:-$build_dir/lurrin}")
need_damage_headers

# Boxes as "left top width height" in the client area.
readonly keywords_box="8 304 513 49" output_box="8 400 681 97"

idle_cursor=""

# --- the steps ------------------------------------------------------------------------------

settled() {
    xdotool "$@"
    idle
}

# Ms from just before `$@` (which puts something on the clipboard, or asks the program to)
# until xclip -o reads all $1 bytes of file $2 from the clipboard; "-" after 5 minutes.
until_on_clipboard() {
    local expected=$1 started got="$work/got" deadline
    shift
    started=$(now_ms)
    "$@"
    deadline=$((started + 300000))
    while :; do
        timeout 120 xclip -o -selection clipboard >"$got" 2>/dev/null || true
        [[ $(stat -c %s "$got") -ge $(stat -c %s "$expected") ]] && break
        if (($(now_ms) > deadline)); then
            echo "-"
            return 0
        fi
    done
    echo $(($(now_ms) - started))
}

# Results, one line each: "size|step|value" for lurrin, "size|floor:step|value" for its floor.
results=""  # set by run, in the work folder
record() { echo "$1|$2|$3" >>"$results"; }

resident_kib() { awk -v key="$1:" '$1 == key {print $2}' "/proc/$program_pid/status"; }

# The three tags composed from keywords file $1, the title and the description empty.
composed_file() {
    {
        printf '%s\r\n%s\r\n%s' '<meta name="title" content="">' \
            '<meta name="description" content="">' '<meta name="keywords" content="'
        sed -e 's/&/\&amp;/g' -e 's/"/\&quot;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' "$1"
        printf '">'
    } >"$2"
}

# xclip stays behind as the owner, until another takes the clipboard: away from the caller's
# output, which a $(...) would otherwise wait on until then.
on_clipboard() { timeout 30 xclip -selection clipboard -i <"$1" >/dev/null 2>&1; }

# Ms that a bare Qt program takes to read the clipboard's text, the read alone; "-" if it got none.
qt_read_ms() {
    local took
    read -r took _ < <(timeout 120 "$build_dir/bench/clipboard_read" 2>/dev/null || echo "- 0")
    echo "${took:--}"
}

# The empty repaint: the bare window's whole client area, on a key, `runs` times.
measure_empty_repaint() {
    local size=$1 run
    start_watched "$build_dir/bench/bare_window" "Bare Window" empty
    for ((run = 0; run < runs; run++)); do
        idle
        record "$size" "floor:empty repaint" "$(until_painted "0 0 715 546" key --delay 0 x)"
    done
    stop_watched
}

measure_steps() {
    local size=$1 keywords=$2 composed=$3 run started
    start_watched "$lurrin_bin" "$main_title"
    record "$size" "resident KiB before" "$(resident_kib VmRSS)"
    for ((run = 0; run < runs; run++)); do
        on_clipboard "$keywords"
        started=$(now_ms)
        timeout 120 xclip -o -selection clipboard >/dev/null
        record "$size" "floor:xclip -o" $(($(now_ms) - started))
        record "$size" "floor:Qt's read" "$(qt_read_ms)"
        record "$size" "paste" "$(until_painted "$keywords_box" key --delay 0 ctrl+v)"
        idle

        record "$size" "Generate" "$(until_painted "$output_box" key --delay 0 alt+g)"
        idle
        # From Generate, five Tabs reach the output box; the caret is at its start.
        settled key --delay 5 Tab Tab Tab Tab Tab
        record "$size" "first key after Generate" \
            "$(until_painted "$output_box" key --delay 0 x)"
        settled key BackSpace

        # Copy To Clipboard follows the output box.
        settled key Tab
        record "$size" "floor:xclip -i to xclip -o" \
            "$(until_on_clipboard "$composed" on_clipboard "$composed")"
        printf 'none' | on_clipboard /dev/stdin
        record "$size" "Copy" "$(until_on_clipboard "$composed" xdotool key --delay 0 space)"
        cmp -s "$work/got" "$composed" ||
            echo "warning: run $run: the clipboard after Copy is not the composed text" >&2
        idle

        record "$size" "Clear" "$(until_painted "$keywords_box" key --delay 0 alt+c)"
        idle
        if ((run == 0)); then
            record "$size" "peak resident KiB" "$(resident_kib VmHWM)"
            shot "after-clear-$size"
        fi
        # Clear keeps the focus; Exit, Generate and the keywords box come before it.
        settled key --delay 5 shift+Tab shift+Tab shift+Tab
    done
    stop_watched
}

shot() {
    [[ -n ${SHOTS:-} ]] || return 0
    mkdir -p "$SHOTS"
    import -window root "$SHOTS/$1.png"
}

# The pointer over the middle of the window, where the program's cursor shows.
pointer_over_window() {
    local x y width height
    read -r x y width height < <(xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x = $4}
        /Absolute upper-left Y:/ {y = $4} /^ *Width:/ {w = $2} /^ *Height:/ {print x, y, w, $2}')
    xdotool mousemove $((x + width / 2)) $((y + height / 2))
}

# While the program is busy with the step just started: notes the cursor shown over the window,
# then covers and uncovers the window again and again; records the longest wait for a repaint,
# how long the step kept the program busy, and whether the cursor was another one meanwhile and
# the idle one again after.
probe_while_busy() {
    local step=$1 started=$2 answer longest=0 probes=0 last now still=0 during after answers=
    sleep 0.2
    read -r during _ < <("$work/cursor_now")
    last=$(cpu_ticks)
    while ((still < 3)); do
        answer=$("$work/expose_probe" "$window" 60000)
        probes=$((probes + 1))
        [[ $answer == - ]] && answer=60000
        ((answer > longest)) && longest=$answer
        answers+="${answers:+ }$answer"
        now=$(cpu_ticks)
        if ((now - last <= 1)); then still=$((still + 1)); else still=0; fi
        last=$now
        sleep 0.1
    done
    read -r after _ < <("$work/cursor_now")
    if [[ $during != "$idle_cursor" && $after == "$idle_cursor" ]]; then
        record "$expose_size" "another cursor during $step, the idle one after" yes
    else
        record "$expose_size" "another cursor during $step, the idle one after" \
            "no (idle $idle_cursor, during $during, after $after)"
    fi
    record "$expose_size" "expose answered within, during $step" "$longest"
    record "$expose_size" "busy with $step" $(($(now_ms) - started - 300))
    record "$expose_size" "probes during $step" "$probes"
    record "$expose_size" "each probe's wait during $step, in order" "$answers"
}

measure_exposes() {
    local keywords=$1 started
    start_watched "$lurrin_bin" "$main_title"
    pointer_over_window
    read -r idle_cursor _ < <("$work/cursor_now")
    record "$expose_size" "expose answered within, idle" "$("$work/expose_probe" "$window" 60000)"
    on_clipboard "$keywords"
    record "$expose_size" "Qt's read of the clipboard alone, in a bare Qt program" "$(qt_read_ms)"
    started=$(now_ms)
    xdotool key --delay 0 ctrl+v
    probe_while_busy paste "$started"
    started=$(now_ms)
    xdotool key --delay 0 alt+g
    probe_while_busy Generate "$started"
    settled key --delay 5 Tab Tab Tab Tab Tab Tab
    started=$(now_ms)
    xdotool key --delay 0 space
    probe_while_busy Copy "$started"
    record "$expose_size" "peak resident memory" "$(awk -v p="$(resident_kib VmHWM)" \
        -v s="$expose_size" 'BEGIN {printf "%.0f MiB, %.1f bytes a character", p / 1024,
        p * 1024 / s}')"
    stop_watched
}

# --- the table ------------------------------------------------------------------------------

values() {
    awk -F'|' -v s="$1" -v o="$2" '$1 == s && $2 == o {print $3}' "$results"
}

# Smallest-largest of the figures on standard input, and their median in brackets.
range() {
    { grep -v '^-$' || true; } | sort -g | awk '{v[NR] = $1}
        END {
            if (NR == 0) exit
            m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%s (%g)\n", v[1] == v[NR] ? v[1] : v[1] "-" v[NR], m
        }'
}

# Run by run, step $2 over floor $3 at size $1: their ratios' range.
ratios() {
    paste -d' ' <(values "$1" "$2") <(values "$1" "floor:$3") |
        awk '$1 != "-" && $2 != "-" && $2 > 0 {printf "%.2f\n", $1 / $2}' | range
}

label_of() {
    if (($1 >= 1048576)); then echo "$(($1 / 1048576)) MiB"; else echo "$(($1 / 1024)) KiB"; fi
}

print_table() {
    local size label step floor mine theirs peak before
    printf '\n%-7s | %-24s | %-17s | %-20s | %-21s | %s\n' "size" "step (ms)" "lurrin" \
        "floor" "floor (ms)" "ratio"
    printf '%s\n' "--------|--------------------------|-------------------|----------------------|-----------------------|---------------"
    for size in "${sizes[@]}"; do
        label=$(label_of "$size")
        while IFS='|' read -r step floor; do
            mine=$(values "$size" "$step" | range)
            theirs=$(values "$size" "floor:$floor" | range)
            printf '%-7s | %-24s | %-17s | %-20s | %-21s | %s\n' "$label" "$step" \
                "${mine:-n/a}" "$floor" "${theirs:-n/a}" "$(ratios "$size" "$step" "$floor")"
        done <<'EOF'
paste|xclip -o
paste|Qt's read
Generate|memcpy
first key after Generate|empty repaint
Copy|xclip -i to xclip -o
Clear|empty repaint
EOF
        peak=$(values "$size" "peak resident KiB")
        before=$(values "$size" "resident KiB before")
        printf '%-7s | %-24s | %s\n' "$label" "peak resident memory" "$(awk -v p="$peak" \
            -v b="$before" -v s="$size" 'BEGIN {printf "%.0f MiB, %.1f bytes a character " \
            "(%.1f above the %.0f MiB before the paste)", p / 1024, p * 1024 / s,
            (p - b) * 1024 / s, b / 1024}')"
    done
    if ((expose_size > 0)); then
        label=$(label_of "$expose_size")
        echo
        while IFS= read -r step; do
            printf '%-7s | %-50s | %s\n' "$label" "$step" "$(values "$expose_size" "$step")"
        done < <(awk -F'|' -v s="$expose_size" '$1 == s && !seen[$2]++ {print $2}' "$results")
    fi
    echo "($runs runs each; ranges are smallest-largest (median); a ratio is lurrin's figure over its floor's"
    echo " in the same round, their range over the rounds; '-' is a step that did not end in 5 min.)"
}

run() {
    local size keywords composed
    mkdir -p "$work/config"
    results="$work/results"
    echo "load at the start: $(cat /proc/loadavg)"
    echo "lurrin: $lurrin_bin"
    compile_helpers damage_watch expose_probe cursor_now
    for size in "${sizes[@]}"; do
        echo "measuring at $size bytes..." >&2
        keywords="$work/keywords-$size" composed="$work/composed-$size"
        keywords_file "$size" "$keywords"
        composed_file "$keywords" "$composed"
        # The text as UTF-16, as the program holds it: two bytes a character.
        "$build_dir/bench/memcpy_floor" $((2 * size)) "$runs" |
            while read -r ms; do record "$size" "floor:memcpy" "$ms"; done
        measure_empty_repaint "$size"
        measure_steps "$size" "$keywords" "$composed"
        rm -f "$composed"
    done
    if ((expose_size > 0)); then
        echo "measuring exposes at $expose_size bytes..." >&2
        keywords_file "$expose_size" "$work/keywords-$expose_size"
        measure_exposes "$work/keywords-$expose_size"
        rm -f "$work/keywords-$expose_size"
    fi
    print_table
    echo "load at the end: $(cat /proc/loadavg)"
}

e2e_main "$build_dir/lurrin"
