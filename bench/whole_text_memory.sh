#!/usr/bin/env bash
# Times the whole-text steps of the real lurrin binary on the e2e library's private X display
# with openbox, and notes the peak resident memory of each, in bytes for each character of
# keywords. It is for reading, not a test: nothing in it passes or fails on a figure.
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
# A round at the largest size takes minutes: the library's time limit is a day, not two hours.
export LURRIN_E2E_TIME_LIMIT=${LURRIN_E2E_TIME_LIMIT:-86400}
# shellcheck source-path=SCRIPTDIR source=bench_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/bench_lib.sh"

lurrin_bin=${1:-}
runs=${2:-5}
read -r -a sizes <<<"${SIZES:-10485760 209715200}"
if [[ -z $lurrin_bin || ! -x $lurrin_bin ]]; then
    echo "usage: $0 PATH_TO_LURRIN [RUNS]" >&2
    exit 2
fi
lurrin_bin=$(realpath -- "$lurrin_bin")
need_damage_headers

# The keywords box and the output box, in client coordinates.
readonly keywords_box="8 304 513 49" output_box="8 400 681 97"

reset_peak() { echo 5 >"/proc/$program_pid/clear_refs"; }
peak_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$program_pid/status"; }
resident_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$program_pid/status"; }

results=""  # set by run, in the work folder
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

# Step $2 of a round at size $1, keys $4 until box $3 is painted: its ms and its peak.
painted_step() {
    local size=$1 step=$2 box=$3
    reset_peak
    record "$size" "$step, ms" "$(until_painted "$box" key --delay 0 "$4")"
    idle
    record "$size" "$step, peak bytes a character" "$(per_char "$(peak_kib)" "$size")"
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

    start_watched "$lurrin_bin" "$main_title"
    base=$(resident_kib)
    record "$size" "resident before the paste, MiB" "$((base / 1024))"
    painted_step "$size" paste "$keywords_box" ctrl+v

    painted_step "$size" Generate "$output_box" alt+g

    # From Generate, Tab five times: Exit, Clear, the title and description boxes, the output box.
    xdotool key --delay 5 Tab Tab Tab Tab Tab
    idle
    record "$size" "first key in the output box, ms" \
        "$(until_painted "$output_box" key --delay 0 y)"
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

    painted_step "$size" Clear "$keywords_box" alt+c
    record "$size" "resident after Clear, MiB" "$(($(resident_kib) / 1024))"
    stop_watched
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

range() {
    sort -n | awk '{v[NR] = $1} END {if (NR == 1) print v[1]; else if (NR > 1) print v[1] "-" v[NR]}'
}

run() {
    local size run
    mkdir -p "$work/config"
    results="$work/results"
    compile_helpers damage_watch
    for size in "${sizes[@]}"; do
        keywords_file "$size" "$work/keywords"
        head -c "$(composed_size "$work/keywords")" /dev/zero >"$work/composed"
        for ((run = 0; run < runs; run++)); do
            echo "size $size, run $((run + 1)) of $runs, load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
            round "$size" "$work/keywords"
        done
    done
    printf '\n%-10s | %-38s | %s\n' "keywords" "step" "min-max of $runs"
    for size in "${sizes[@]}"; do
        while IFS= read -r step; do
            printf '%-10s | %-38s | %s\n' "$((size / 1048576)) MiB" "$step" \
                "$(awk -F'|' -v s="$size" -v o="$step" '$1 == s && $2 == o {print $3}' "$results" | range)"
        done < <(awk -F'|' -v s="$size" '$1 == s && !seen[$2]++ {print $2}' "$results")
    done
    echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
}

e2e_main "$lurrin_bin"
