#!/usr/bin/env bash
# End-to-end: a build tree configured and built in a folder with a blank in its name. System
# Info... in its About window must open that tree's System Information stand-in, found through
# the tree's own machine.reg, which names the program unquoted, blank and all.
# Usage: sysinfo_from_a_folder_with_a_blank.sh SOURCE_FOLDER
set -euo pipefail

source_dir=${1:-}
if [[ -z $source_dir || ! -f $source_dir/CMakeLists.txt ]]; then
    echo "FAIL: expected the source folder as the first argument, got '${source_dir}'"
    exit 1
fi
source_dir=$(realpath -- "$source_dir")

missing=()
for tool in cmake ninja Xvfb openbox xdotool xprop xwininfo timeout; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if ((${#missing[@]})); then
    echo "FAIL: missing tools: ${missing[*]}"
    exit 1
fi

readonly main_title="Brisvel - Completely Free Software - Check Out www.ostwick.example"

work=$(mktemp -d "${TMPDIR:-/tmp}/lurrin-e2e-blank.XXXXXX")
build="$work/my build"
mkdir -p "$work/runtime" "$work/config" "$work/data" "$work/cache" "$work/helpers"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER

pids=()  # started here, stopped in reverse order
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
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do stop_pid "${pids[i]}"; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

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

# --- the build tree in a folder with a blank ----------------------------------------------

echo "configuring and building lurrin and msinfo32 in '$build'"
if ! cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DLURRIN_BUILD_TESTS=OFF -DLURRIN_BUILD_BENCHMARKS=OFF >"$work/build.log" 2>&1 ||
    ! cmake --build "$build" --target lurrin msinfo32 >>"$work/build.log" 2>&1; then
    tail -n 40 "$work/build.log"
    fail "the build in a folder with a blank failed"
fi
grep -qF "\"PATH\"=\"$build/libexec/lurrin/msinfo32\"" "$build/machine.reg" ||
    fail "machine.reg does not name $build/libexec/lurrin/msinfo32: $(cat "$build/machine.reg")"
pass "built in a folder with a blank; machine.reg names the program unquoted"

# --- the display -----------------------------------------------------------------------------

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
poll 10000 test -s "$work/display" || fail "Xvfb did not start within 10 s: $(cat "$work/xvfb.log")"
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
env "XDG_CONFIG_HOME=$work/helpers" "XDG_DATA_HOME=$work/helpers" "XDG_CACHE_HOME=$work/helpers" \
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wm_running() { [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *'window id'* ]]; }
poll 10000 wm_running || fail "openbox did not start within 10 s: $(cat "$work/openbox.log")"

visible_windows() { timeout 5 xdotool search --onlyvisible --pid "$1" 2>/dev/null || true; }
window_with_title() {
    local pid=$1 title=$2 id
    for id in $(visible_windows "$pid"); do
        if [[ $(timeout 5 xdotool getwindowname "$id" 2>/dev/null) == "$title" ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
any_window_titled() {
    timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep .
}
viewable() { [[ $(xwininfo -id "$1" 2>/dev/null) == *'Map State: IsViewable'* ]]; }
gone() { ! viewable "$1"; }
is_active() {
    local text
    text=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null) || return 1
    [[ $text =~ window\ id\ \#\ (0x[0-9a-fA-F]+) ]] || return 1
    (($((BASH_REMATCH[1])) == $1))
}
activate() {
    timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
        fail "window $1 could not be activated"
    poll 5000 is_active "$1" || fail "window $1 did not become the active window"
}
keys() { xdotool key --delay 80 "$@"; }

# --- System Info... from the About window ----------------------------------------------------

env "XDG_CONFIG_HOME=$work/config" "XDG_DATA_HOME=$work/data" "XDG_CACHE_HOME=$work/cache" \
    "$build/lurrin" >"$program_log" 2>&1 &
program=$!
pids+=("$program")
main=$(poll 10000 window_with_title "$program" "$main_title") || fail "no main window within 10 s"
activate "$main"
keys alt+h
sleep 0.3
keys a
about=$(poll 5000 window_with_title "$program" "About Lurrin") ||
    fail "Alt+H, A opened no window titled 'About Lurrin'"
activate "$about"
keys alt+s
sysinfo=$(poll 10000 any_window_titled "System Information") ||
    fail "System Info... opened no window titled 'System Information'"
sysinfo_pid=$(timeout 5 xdotool getwindowpid "$sysinfo") ||
    fail "the System Information window has no process id"
pids+=("$sysinfo_pid")
started=$(readlink "/proc/$sysinfo_pid/exe") || fail "process $sysinfo_pid is gone"
[[ $started == "$build/libexec/lurrin/msinfo32" ]] ||
    fail "System Information is $started, not the build tree's $build/libexec/lurrin/msinfo32"
viewable "$about" || fail "the About window closed when System Information started"
pass "System Info... started $started; the About window stays"

activate "$sysinfo"
keys alt+c
poll 5000 gone "$sysinfo" || fail "System Information did not close on Alt+C"
activate "$about"
keys Escape
poll 3000 gone "$about" || fail "Esc did not close the About window"
timeout 10 xdotool windowactivate --sync "$main" key alt+F4 || fail "could not send Alt+F4"
poll 10000 bash -c "! kill -0 $program 2>/dev/null || [[ \$(ps -o stat= -p $program) == Z* ]]" ||
    fail "the program was still running 10 s after Alt+F4"
status=0
wait "$program" || status=$?
((status == 0)) || fail "the program ended with status $status"
if grep -q '^lurrin:' "$program_log"; then
    fail "the program complained on standard error: $(grep '^lurrin:' "$program_log")"
fi
pass "System Information, the About window and the program closed in turn, with nothing said"
