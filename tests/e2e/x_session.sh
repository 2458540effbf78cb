# What each self-contained end-to-end check shares: a private X display with openbox, the
# program started on it, and ways to find and look at its windows. Sourced by a check, with
# the lurrin binary as its first argument; `extra_tools` names tools it needs besides these.
# It ends the program, openbox and the display when the check exits.
extra_tools=("${extra_tools[@]}")

bin=${1:-}
if [[ -z $bin || ! -x $bin ]]; then
    echo "FAIL: expected the lurrin binary as the first argument, got '${bin}'"
    exit 1
fi
bin=$(realpath -- "$bin")

missing=()
for tool in Xvfb openbox xdotool xprop xwininfo timeout "${extra_tools[@]}"; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if ((${#missing[@]})); then
    echo "FAIL: missing tools: ${missing[*]} (install: xvfb openbox xdotool x11-utils xclip)"
    exit 1
fi

readonly main_title="Brisvel - Completely Free Software - Check Out www.ostwick.example"
readonly about_title="About Lurrin"
passed=0
failed=0

work=$(mktemp -d "${TMPDIR:-/tmp}/lurrin-e2e.XXXXXX")
mkdir -p "$work/runtime" "$work/config" "$work/data" "$work/cache" "$work/wm"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER

pids=()
running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [[ $state != Z* ]]
}
stop_pid() {
    local pid=$1 i
    running "$pid" || return 0
    kill "$pid" 2>/dev/null || true
    for ((i = 0; i < 20; i++)); do
        running "$pid" || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
}
# The program first, the X server last.
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do stop_pid "${pids[i]}"; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

now_ms() { date +%s%3N; }

# Polls "$@" every 100 ms until it succeeds or timeout_ms passes; prints its output.
poll() {
    local timeout_ms=$1 deadline out
    shift
    deadline=$(($(now_ms) + timeout_ms))
    while :; do
        if out=$("$@"); then
            [[ -n $out ]] && echo "$out"
            return 0
        fi
        (($(now_ms) < deadline)) || return 1
        sleep 0.1
    done
}

program_log="$work/lurrin.log"
fail() {
    echo "FAIL: $*"
    if [[ -s $program_log ]]; then
        echo "--- lurrin output ---"
        sed 's/^/    /' "$program_log"
    fi
    exit 1
}
pass() { echo "PASS: $*"; }

# --- the display ------------------------------------------------------------------------------

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
pids+=($!)
poll 10000 test -s "$work/display" || fail "Xvfb did not start within 10 s: $(cat "$work/xvfb.log")"
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

env "XDG_CONFIG_HOME=$work/wm" "XDG_DATA_HOME=$work/wm" "XDG_CACHE_HOME=$work/wm" \
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wm_running() { [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *'window id'* ]]; }
poll 10000 wm_running || fail "openbox did not take over $DISPLAY: $(cat "$work/openbox.log")"

# --- looking at windows -----------------------------------------------------------------------

visible_windows() {
    timeout 5 xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null || true
}
window_with_title() {
    local id
    for id in $(visible_windows); do
        if [[ $(timeout 5 xdotool getwindowname "$id" 2>/dev/null) == "$1" ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
splash_window() {
    local id
    for id in $(visible_windows); do
        if [[ $(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null) == *_NET_WM_WINDOW_TYPE_SPLASH* ]]
        then
            echo "$id"
            return 0
        fi
    done
    return 1
}


start_program() {
    env "XDG_CONFIG_HOME=$work/config" "XDG_DATA_HOME=$work/data" "XDG_CACHE_HOME=$work/cache" \
        "$bin" >"$program_log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
}

# Closes the main window with Alt+F4 and waits for the program to end.
close_program() {
    timeout 10 xdotool windowactivate --sync "$1" key alt+F4 >/dev/null 2>&1 ||
        fail "could not send Alt+F4 to the main window"
    poll 10000 bash -c "! ps -o stat= -p $program_pid | grep -qv Z" ||
        fail "the program did not end after Alt+F4"
}

# Counts a check as passed ($1 true) or failed, with what it found.
verdict() {
    local ok=$1
    shift
    if ((ok)); then
        pass "$*"
        passed=$((passed + 1))
    else
        echo "FAIL: $*"
        failed=$((failed + 1))
    fi
}

finish() {
    echo "$passed passed, $failed failed"
    ((failed == 0))
}
