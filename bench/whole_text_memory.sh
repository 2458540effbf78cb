#!/usr/bin/env bash
# Times the whole-text steps of the real lurrin binary on a private X display with openbox, and
# notes the peak resident memory of each, in bytes for each character of keywords. It is for
# reading, not a test: nothing in it passes or fails on a figure.
#
# One round, in a fresh program for each size and run:
#   paste      Ctrl+V of the keywords into the keywords box, until the box is painted
#   Generate   Alt+G, until the output box is painted
#   first key  one character typed into the output box after Generate, until it is painted
#   Copy       Copy To Clipboard, until another program (xclip) has read the whole text
#   Clear      Alt+C, until the keywords box is painted
# Beside them, in the same run: xclip -o reading the same bytes from xclip (the floor of a paste
# and of a Copy), and the resident size of the program before the paste (what it holds without
# any text). A step's peak is read from VmHWM, reset before the step through clear_refs.
#
# Usage: whole_text_memory.sh PATH_TO_LURRIN [RUNS]   (RUNS default 5)
# SIZES (bytes, default "10485760 209715200") changes the sizes.
set -euo pipefail

lurrin_bin=${1:-}
runs=${2:-5}
read -r -a sizes <<<"${SIZES:-10485760 209715200}"
if [[ -z $lurrin_bin || ! -x $lurrin_bin ]]; then
    echo "usage: $0 PATH_TO_LURRIN [RUNS]" >&2
    exit 2
fi
lurrin_bin=$(realpath -- "$lurrin_bin")
bench_dir=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
for tool in Xvfb openbox xdotool xclip xprop xwininfo cc timeout; do
    command -v "$tool" >/dev/null 2>&1 || { echo "missing tool: $tool" >&2; exit 1; }
done

readonly title="Brisvel - Completely Free Software - Check Out www.ostwick.example"
# The client area is 546 pixels high, below the menu bar. The keywords box and the output box,
# in client coordinates; a caret's blinking repaints at most 16 pixels of width.
readonly client_height=546 caret_width=16
readonly keywords_box="8 304 513 49" output_box="8 400 681 97"

work=$(mktemp -d "${TMPDIR:-/tmp}/lurrin-memory.XXXXXX")
mkdir -p "$work/runtime" "$work/config" "$work/data" "$work/cache"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache" QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER

pids=()
stop_pid() {
    local pid=$1 i
    kill "$pid" 2>/dev/null || return 0
    for ((i = 0; i < 50; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do stop_pid "${pids[i]}"; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

now_ms() { date +%s%3N; }
written_soon() {
    local i
    for ((i = 0; i < 100; i++)); do
        [[ -s $1 ]] && return 0
        sleep 0.1
    done
    return 1
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
written_soon "$work/display" || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for ((i = 0; i < 100; i++)); do
    [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *'window id'* ]] && break
    sleep 0.1
done

# One line for each rectangle drawn on the window, with the time it came (the X DAMAGE extension).
cc -O2 -o "$work/damage_watch" "$bench_dir/linux/damage_watch.c" -lXdamage -lX11

# As bench/keyword_list.h makes them: one phrase in eight with a '"' pair and an '&'.
keywords_file() {
    local size=$1 file=$2 text
    text=""
    for ((i = 0; i < 7; i++)); do text+="web design, seo, html, "; done
    text+='"web design", seo & sem, html, '
    printf '%s' "$text" >"$file"
    while (($(stat -c %s "$file") < size)); do cat "$file" "$file" >"$file.2" && mv "$file.2" "$file"; done
    truncate -s "$size" "$file"
}

program_pid="" window="" damage_log="" menu_height=0
start() {
    local i id height
    "$lurrin_bin" >"$work/program.log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
    window=""
    for ((i = 0; i < 300 && ${#window} == 0; i++)); do
        for id in $(timeout 5 xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null || true); do
            [[ $(timeout 5 xdotool getwindowname "$id" 2>/dev/null) == "$title" ]] && window=$id
        done
        [[ -n $window ]] || sleep 0.1
    done
    [[ -n $window ]] || { echo "no main window within 30 s" >&2; cat "$work/program.log"; exit 1; }
    timeout 10 xdotool windowactivate --sync "$window" >/dev/null 2>&1
    height=$(xwininfo -id "$window" | awk '/^ *Height:/ {print $2}')
    menu_height=$((height - client_height))
    damage_log="$work/damage-$program_pid.log"
    "$work/damage_watch" "$window" >"$damage_log" &
    pids+=($!)
    written_soon "$damage_log" || { echo "the damage watcher did not start" >&2; exit 1; }
    idle
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$program_pid/stat"; }
# Returns once the program's CPU time has stood still (a tick at most) for 300 ms.
idle() {
    local last now still=0
    last=$(cpu_ticks)
    while ((still < 3)); do
        sleep 0.1
        now=$(cpu_ticks)
        if ((now - last <= 1)); then still=$((still + 1)); else still=0; fi
        last=$now
    done
}

# The time of the first rectangle wider than a caret over the box "X Y W H" ($2), after line $1.
first_paint() {
    local x y w h
    read -r x y w h <<<"$2"
    awk -v since="$1" -v left="$x" -v top="$((y + menu_height))" -v width="$w" -v height="$h" \
        -v caret="$caret_width" '
        NR > since && $1 == "damage" && $4 > caret &&
            $2 < left + width && $2 + $4 > left && $3 < top + height && $3 + $5 > top {
            print $6
            exit
        }' "$damage_log"
}

# Sends the keys; prints the ms from just before them until the box ($1) was painted.
until_painted() {
    local box=$1 since started painted
    shift
    since=$(wc -l <"$damage_log")
    started=$(now_ms)
    xdotool key --delay 0 "$@"
    while painted=$(first_paint "$since" "$box") && [[ -z $painted ]]; do sleep 0.005; done
    echo $((painted - started))
}

reset_peak() { echo 5 >"/proc/$program_pid/clear_refs"; }
peak_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$program_pid/status"; }
resident_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$program_pid/status"; }

results="$work/results"
record() { echo "$1|$2|$3" >>"$results"; }
per_char() { awk -v k="$1" -v n="$2" 'BEGIN {printf "%.2f", k * 1024 / n}'; }

# The ms until xclip has read the clipboard's whole text ($1 bytes) into $2, polling from now.
until_read() {
    local bytes=$1 into=$2 started
    started=$(now_ms)
    until timeout 120 xclip -o -selection clipboard >"$into" 2>/dev/null &&
        (($(stat -c %s "$into") == bytes)); do :; done
    echo $(($(now_ms) - started))
}

round() {
    local size=$1 keywords=$2 chars=$1 t floor base
    # The floor: xclip serving the same bytes to another xclip, from the owner's start.
    t=$(now_ms)
    timeout 10 xclip -selection clipboard -i <"$keywords"
    timeout 120 xclip -o -selection clipboard >"$work/read"
    floor=$(($(now_ms) - t))
    cmp -s "$work/read" "$keywords" || echo "warning: xclip did not read back the bytes" >&2
    record "$size" "floor: xclip to xclip, ms" "$floor"
    t=$(now_ms)
    timeout 120 xclip -o -selection clipboard >/dev/null
    record "$size" "floor: xclip -o alone, ms" "$(($(now_ms) - t))"

    start
    base=$(resident_kib)
    record "$size" "resident before the paste, MiB" "$((base / 1024))"
    reset_peak
    record "$size" "paste, ms" "$(until_painted "$keywords_box" ctrl+v)"
    idle
    record "$size" "paste, peak bytes a character" "$(per_char "$(peak_kib)" "$chars")"

    reset_peak
    record "$size" "Generate, ms" "$(until_painted "$output_box" alt+g)"
    idle
    record "$size" "Generate, peak bytes a character" "$(per_char "$(peak_kib)" "$chars")"

    # From Generate, Tab five times: Exit, Clear, the title and description boxes, the output box.
    xdotool key --delay 5 Tab Tab Tab Tab Tab
    idle
    record "$size" "first key in the output box, ms" "$(until_painted "$output_box" y)"
    idle
    xdotool key --delay 0 BackSpace
    idle
    xdotool key --delay 0 Tab
    idle

    # A small text first, so that the poll can tell when the program has taken the clipboard.
    printf 'x' | timeout 10 xclip -selection clipboard -i
    reset_peak
    xdotool key --delay 0 space
    expected=$(($(stat -c %s "$work/composed")))
    record "$size" "Copy, until xclip has it all, ms" "$(until_read "$expected" "$work/copied")"
    idle
    record "$size" "Copy, peak bytes a character" "$(per_char "$(peak_kib)" "$chars")"

    reset_peak
    record "$size" "Clear, ms" "$(until_painted "$keywords_box" alt+c)"
    idle
    record "$size" "Clear, peak bytes a character" "$(per_char "$(peak_kib)" "$chars")"
    record "$size" "resident after Clear, MiB" "$(($(resident_kib) / 1024))"
    stop_pid "$program_pid"
}

# The composed text's size: three tags, the keywords with '"' as &quot; and '&' as &amp;.
composed_size() {
    local keywords=$1 quotes amps
    quotes=$(tr -cd '"' <"$keywords" | wc -c)
    amps=$(tr -cd '&' <"$keywords" | wc -c)
    local fixed='<meta name="title" content=""><meta name="description" content=""><meta name="keywords" content="">'
    # Two CR LFs between the three.
    echo $(($(stat -c %s "$keywords") + quotes * 5 + amps * 4 + ${#fixed} + 4))
}

for size in "${sizes[@]}"; do
    keywords_file "$size" "$work/keywords"
    head -c "$(composed_size "$work/keywords")" /dev/zero >"$work/composed"
    for ((run = 0; run < runs; run++)); do
        echo "size $size, run $((run + 1)) of $runs, load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
        round "$size" "$work/keywords"
    done
done

range() {
    sort -n | awk '{v[NR] = $1} END {if (NR == 1) print v[1]; else if (NR > 1) print v[1] "-" v[NR]}'
}
printf '\n%-10s | %-38s | %s\n' "keywords" "step" "min-max of $runs"
for size in "${sizes[@]}"; do
    while IFS= read -r step; do
        printf '%-10s | %-38s | %s\n' "$((size / 1048576)) MiB" "$step" \
            "$(awk -F'|' -v s="$size" -v o="$step" '$1 == s && $2 == o {print $3}' "$results" | range)"
    done < <(awk -F'|' -v s="$size" '$1 == s && !seen[$2]++ {print $2}' "$results")
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
