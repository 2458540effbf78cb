#!/usr/bin/env bash
# End-to-end check of the real lurrin binary on a private X display, driven by key presses
# the way a user would drive it.
#   Run 1: splash closes by itself, text is composed, escaped and copied, Alt+F4 saves the
#          window position.
#   Run 2: a key closes the splash, Exit then Yes ends the program without saving the
#          position, and the clipboard manager keeps what was copied.
# Usage: run_e2e.sh PATH_TO_LURRIN [RUN_NUMBER...]   (all runs when none is named)
set -euo pipefail

started_ms=$(date +%s%3N)

bin=${1:-}
if [[ -z $bin || ! -x $bin ]]; then
    echo "FAIL: expected the lurrin binary as the first argument, got '${bin}'"
    exit 1
fi
bin=$(realpath -- "$bin")
script_dir=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")

missing=()
for tool in Xvfb openbox xdotool xclip parcellite xprop xwininfo timeout; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if ((${#missing[@]})); then
    echo "FAIL: missing tools: ${missing[*]}" \
        "(install: xvfb openbox xdotool xclip parcellite x11-utils)"
    exit 1
fi

readonly main_title="Brisvel - Completely Free Software - Check Out www.ostwick.example"
readonly exit_box_title="Brisvel"

work=$(mktemp -d "${TMPDIR:-/tmp}/lurrin-e2e.XXXXXX")
mkdir -p "$work/pids" "$work/runtime" "$work/helpers/config" "$work/helpers/data" \
    "$work/helpers/cache"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
# Qt must talk to our Xvfb, not to a Wayland compositor or the desktop's session manager.
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER

# --- process bookkeeping ----------------------------------------------------------------
# Pid files are named with an order prefix so that cleanup stops the run that drives the
# program first (it would otherwise go on starting things), then the program, and the X
# server last.

remember_pid() { echo "$2" >"$work/pids/$1"; }
forget_pid() { rm -f "$work/pids/$1"; }
# A file system a run mounted, to be unmounted before the work folder goes.
remember_mount() { echo "$1" >"$work/mounted"; }
forget_mount() { rm -f "$work/mounted"; }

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

# A run subshell and whatever it has started and not yet recorded.
stop_run() {
    local pid=$1 children child
    children=$(ps -o pid= --ppid "$pid" 2>/dev/null || true)
    stop_pid "$pid"
    for child in $children; do stop_pid "$child"; done
}

cleanup() {
    local file
    for file in "$work"/pids/*; do
        [[ -e $file ]] || continue
        if [[ $file == */0-run ]]; then
            stop_run "$(cat "$file")"
        else
            stop_pid "$(cat "$file")"
        fi
        rm -f "$file"
    done
    [[ -f $work/mounted ]] && umount "$(cat "$work/mounted")" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

now_ms() { date +%s%3N; }

# --- the X display ------------------------------------------------------------------------

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
remember_pid 9-xvfb $!
for ((i = 0; i < 100; i++)); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
if [[ ! -s $work/display ]]; then
    echo "FAIL: Xvfb did not start within 10 s:"
    cat "$work/xvfb.log"
    exit 1
fi
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

# The window manager and the clipboard manager get XDG folders of their own, so that each
# run's config folder holds only what lurrin writes.
helper_env=(env "XDG_CONFIG_HOME=$work/helpers/config" "XDG_DATA_HOME=$work/helpers/data"
    "XDG_CACHE_HOME=$work/helpers/cache")

"${helper_env[@]}" openbox --sm-disable >"$work/openbox.log" 2>&1 &
remember_pid 8-openbox $!
wm_running() { [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *'window id'* ]]; }
for ((i = 0; i < 100; i++)); do
    wm_running && break
    sleep 0.1
done
if ! wm_running; then
    echo "FAIL: openbox did not take over display $DISPLAY within 10 s:"
    cat "$work/openbox.log"
    exit 1
fi
echo "display $DISPLAY ready with openbox"

# --- helpers used inside a run (each run is a subshell; fail ends it) ---------------------
# Output is captured before it is matched: under pipefail, "cmd | grep -q" fails whenever
# grep stops reading before cmd has finished writing.

run_name=""
program_pid=""
program_log=""

pass() { echo "PASS $run_name: $*"; }

fail() {
    echo "FAIL $run_name: $*"
    if [[ -n $program_log && -s $program_log ]]; then
        echo "--- lurrin output ---"
        sed 's/^/    /' "$program_log"
    fi
    exit 1
}

# A run may set this to start the program as another user (a command that execs it, so
# that the process id stays the program's).
program_runner=()

# Root may read and write any file, so the cases of a file the user may not touch start the
# program as nobody when this script runs as root, and give nobody the folders in "$@".
run_unprivileged() {
    ((EUID == 0)) || return 0
    chown -R nobody "$@"
    program_runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
}

start_program() {
    local config=$1
    program_log="$work/$run_name.log"
    "${program_runner[@]}" env "XDG_CONFIG_HOME=$config" "XDG_DATA_HOME=$work/$run_name-data" \
        "XDG_CACHE_HOME=$work/$run_name-cache" "$bin" >"$program_log" 2>&1 &
    program_pid=$!
    remember_pid "1-lurrin-$run_name" "$program_pid"
}

# Window ids of the program's visible windows. xdotool aborts with BadWindow when a window
# goes away while it looks at it (the splash does), so a failed look is just "none yet".
visible_windows() {
    timeout 5 xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null || true
}

window_name() { timeout 5 xdotool getwindowname "$1" 2>/dev/null || true; }

window_with_title() {
    local id
    for id in $(visible_windows); do
        if [[ $(window_name "$id") == "$1" ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# True when property $2 of window $1, as xprop prints it, contains $3.
property_has() {
    local text
    text=$(xprop -id "$1" "$2" 2>/dev/null) || return 1
    [[ $text == *"$3"* ]]
}

splash_window() {
    local id
    for id in $(visible_windows); do
        if property_has "$id" _NET_WM_WINDOW_TYPE '= _NET_WM_WINDOW_TYPE_SPLASH'; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

viewable() {
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    [[ $info == *'Map State: IsViewable'* ]]
}
gone() { ! viewable "$1"; }

frameless() { property_has "$1" _NET_FRAME_EXTENTS '= 0, 0, 0, 0'; }

is_active() {
    local text
    text=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null) || return 1
    [[ $text =~ window\ id\ \#\ (0x[0-9a-fA-F]+) ]] || return 1
    (($((BASH_REMATCH[1])) == $1))
}

has_windows() { [[ -n $(timeout 5 xdotool search --pid "$1" 2>/dev/null) ]]; }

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

activate() {
    timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
        fail "window $1 could not be activated"
    poll 5000 is_active "$1" || fail "window $1 did not become the active window"
}

type_text() { xdotool type --delay 40 -- "$1"; }
keys() { xdotool key --delay 80 "$@"; }

clipboard_to() { timeout 5 xclip -o -selection clipboard >"$1" 2>/dev/null; }

clipboard_is() {
    clipboard_to "$work/clipboard" || return 1
    cmp -s "$work/clipboard" "$1"
}

show_difference() {
    echo "    expected (od -c):"
    od -c "$1" | sed 's/^/      /'
    echo "    clipboard (od -c):"
    if clipboard_to "$work/clipboard"; then
        od -c "$work/clipboard" | sed 's/^/      /'
    else
        echo "      (empty: nothing owns the clipboard)"
    fi
}

program_ended() { ! running "$program_pid"; }

# Waits up to timeout_ms for the program to end; sets exit_status.
await_exit() {
    local timeout_ms=$1
    poll "$timeout_ms" program_ended ||
        fail "the program was still running $((timeout_ms / 1000)) s after being told to end"
    exit_status=0
    wait "$program_pid" || exit_status=$?
    forget_pid "1-lurrin-$run_name"
    if ((exit_status > 128)); then
        fail "the program ended by signal $((exit_status - 128)), not by itself" \
            "(this script sends it none)"
    fi
}

# Left, top, width and height of the window manager's frame around a window, in pixels.
outer_frame() {
    local info x y w h extents l r t b
    info=$(xwininfo -id "$1")
    x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
    h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r l r t b <<<"$extents"
    [[ -n $x && -n $y && -n $w && -n $h && -n $l && -n $r && -n $t && -n $b ]] || return 1
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# Value of key $2 in group [Settings] of file $1.
setting() {
    awk -v key="$2" '
        /^\[/ { in_group = ($0 == "[Settings]") }
        in_group && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
    ' "$1"
}

# Closes the main window through the window manager; the program must then end by itself.
close_main_window() {
    timeout 10 xdotool windowactivate --sync "$1" key alt+F4 ||
        fail "could not send Alt+F4 to the main window"
    await_exit 10000
    ((exit_status == 0)) || fail "the program ended with status $exit_status after Alt+F4"
}

# --- run 1 ----------------------------------------------------------------------------------

run_1() {
    run_name=run1
    local config="$work/run1-config" t0 splash t_main main expected frame
    mkdir -p "$config"

    t0=$(now_ms)
    start_program "$config"

    splash=$(poll 10000 splash_window) || fail "no splash window appeared within 10 s"
    window_with_title "$main_title" >/dev/null &&
        fail "the main window is open while the splash still shows"
    poll 2000 frameless "$splash" ||
        fail "the splash has a window frame: $(xprop -id "$splash" _NET_FRAME_EXTENTS)"
    pass "frameless splash window shown $(($(now_ms) - t0)) ms after start"

    # No key here: the splash must close on its own timer.
    main=$(poll 10000 window_with_title "$main_title") ||
        fail "no window titled '$main_title' within 10 s of start"
    t_main=$(now_ms)
    # The timer starts after t0, and Qt lets a coarse timer fire up to 5% early: a main
    # window seen before 1900 ms means the splash closed early.
    ((t_main - t0 >= 1900)) ||
        fail "the main window opened $((t_main - t0)) ms after start, before the 2000 ms timer"
    poll 2000 gone "$splash" ||
        fail "the splash is still shown next to the main window"
    pass "splash closed by its timer; main window '$main_title' open $((t_main - t0)) ms after start"

    activate "$main"
    # The keywords box has the focus; Generate, Exit and Clear lie between it and the title.
    type_text 'cat, mouse, &lt;'
    keys Tab Tab Tab Tab
    type_text 'Tom "&" Jerry'
    keys Tab
    type_text 'Cats <and> mice'
    keys alt+g

    expected="$work/run1-expected"
    printf '%s\r\n%s\r\n%s' \
        '<meta name="title" content="Tom &quot;&amp;&quot; Jerry">' \
        '<meta name="description" content="Cats &lt;and&gt; mice">' \
        '<meta name="keywords" content="cat, mouse, &amp;lt;">' >"$expected"
    clipboard_is "$expected" && fail "the clipboard holds the tags before anything was copied"

    # Description box -> output box -> Copy To Clipboard.
    keys Tab Tab space
    if ! poll 3000 clipboard_is "$expected"; then
        show_difference "$expected"
        fail "the clipboard does not hold the escaped tags with CR LF line breaks"
    fi
    pass "typed through the tab order, Alt+G, Space on Copy: clipboard holds the exact tags"

    # Copy selected the whole output box, so a typed character replaces all of it.
    keys shift+Tab
    type_text 'Z'
    keys Tab space
    printf 'Z' >"$work/run1-selected"
    if ! poll 3000 clipboard_is "$work/run1-selected"; then
        show_difference "$work/run1-selected"
        fail "after Copy, the output box text was not all selected"
    fi
    pass "Copy selected the whole output box"

    frame=$(outer_frame "$main") || fail "could not read the main window's frame geometry"
    read -r frame_left frame_top frame_width frame_height <<<"$frame"
    close_main_window "$main"
    pass "Alt+F4 ended the program with status 0"

    local file="$config/LURRIN.conf" key value want
    [[ -f $file ]] || fail "closing did not write $file (config folder: $(ls -A "$config"))"
    grep -qx '\[Settings\]' "$file" || fail "$file has no [Settings] group: $(cat "$file")"
    local -A wanted=(
        [MainLeft]=$((frame_left * 15)) [MainTop]=$((frame_top * 15))
        [MainWidth]=$((frame_width * 15)) [MainHeight]=$((frame_height * 15))
    )
    for key in MainLeft MainTop MainWidth MainHeight; do
        value=$(setting "$file" "$key")
        [[ $value =~ ^-?[0-9]+$ ]] || fail "$key is '$value', not an integer, in: $(cat "$file")"
        want=${wanted[$key]}
        ((value == want)) ||
            fail "$key=$value, but the frame was ${frame// /,} px, i.e. $want twips"
    done
    (($(setting "$file" MainWidth) >= 10725)) || fail "MainWidth is below the 715 px client width"
    pass "LURRIN.conf [Settings] holds the outer frame in twips:" \
        "$(tr '\n' ' ' <"$file")"
}

# --- run 2 ----------------------------------------------------------------------------------

run_2() {
    run_name=run2
    local config="$work/run2-config" expected t0 splash t_key main t_main box

    expected="$work/run2-expected"
    printf '%s\r\n%s\r\n%s' \
        '<meta name="title" content="">' \
        '<meta name="description" content="">' \
        '<meta name="keywords" content="dog &amp; bone &gt; &quot;cat&quot;">' >"$expected"

    "${helper_env[@]}" parcellite -n >"$work/parcellite.log" 2>&1 &
    local manager_pid=$!
    remember_pid 2-parcellite "$manager_pid"
    poll 10000 has_windows "$manager_pid" ||
        fail "parcellite did not start within 10 s: $(cat "$work/parcellite.log")"
    # Give it time to begin watching the clipboard before anything is copied.
    sleep 1
    clipboard_is "$expected" && fail "the clipboard holds the tags before the program started"
    pass "clipboard manager (parcellite) running"

    mkdir -p "$config"
    t0=$(now_ms)
    start_program "$config"
    splash=$(poll 10000 splash_window) || fail "no splash window appeared within 10 s"
    poll 3000 is_active "$splash" ||
        fail "the splash never became the active window, so no key can reach it"
    t_key=$(now_ms)
    keys Escape
    main=$(poll 10000 window_with_title "$main_title") ||
        fail "no window titled '$main_title' within 10 s of the key"
    t_main=$(now_ms)
    if ((t_key - t0 < 1200)); then
        # Its timer cannot fire before t0 + 1900 ms, so an earlier main window is the key's doing.
        ((t_main - t0 < 1850)) ||
            fail "Escape at $((t_key - t0)) ms did not close the splash; the main window" \
                "opened only at $((t_main - t0)) ms"
        pass "Escape closed the splash at once ($((t_main - t_key)) ms)"
    else
        echo "NOTE $run_name: the splash took $((t_key - t0)) ms to get the focus, too late" \
            "to tell the key from the timer; only checked that the main window opened"
    fi

    activate "$main"
    type_text 'dog & bone > "cat"'
    keys alt+g
    # Backwards from the keywords box comes Copy To Clipboard.
    keys shift+Tab space
    if ! poll 3000 clipboard_is "$expected"; then
        show_difference "$expected"
        fail "the clipboard does not hold the tags"
    fi
    pass "Alt+G, Shift+Tab to Copy, Space: clipboard holds the exact tags"

    keys alt+e
    box=$(poll 5000 window_with_title "$exit_box_title") ||
        fail "Alt+E showed no window titled '$exit_box_title'"
    property_has "$box" _NET_WM_STATE _NET_WM_STATE_MODAL ||
        fail "the exit message box is not modal: $(xprop -id "$box" _NET_WM_STATE)"
    # No is the default button: Return must leave the program running.
    keys Return
    poll 3000 gone "$box" ||
        fail "Return did not answer the exit message box"
    sleep 0.5
    running "$program_pid" || fail "Return (the default, No) ended the program"
    pass "Alt+E asks in a modal box titled '$exit_box_title'; Return answers No"

    keys alt+e
    box=$(poll 5000 window_with_title "$exit_box_title") ||
        fail "the second Alt+E showed no window titled '$exit_box_title'"
    keys alt+y
    await_exit 10000
    ((exit_status == 0)) || fail "the program ended with status $exit_status after Yes"
    [[ -e $config/LURRIN.conf ]] && fail "Exit then Yes wrote $config/LURRIN.conf: $(cat "$config/LURRIN.conf")"
    pass "Yes ended the program with status 0 and wrote no LURRIN.conf"

    # The manager puts the text back a moment after its owner has gone.
    if ! poll 5000 clipboard_is "$expected"; then
        show_difference "$expected"
        fail "the copied tags were gone from the clipboard after the program ended"
    fi
    pass "the clipboard still holds the tags after the program ended"
}

# --- run 3 ----------------------------------------------------------------------------------
# The information window and the About window, through their menu access keys.

run_3() {
    run_name=run3
    local config="$work/run3-config" splash main info about expected
    mkdir -p "$config"
    start_program "$config"
    splash=$(poll 10000 splash_window) || fail "no splash window appeared within 10 s"
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    activate "$main"

    keys alt+i
    info=$(poll 5000 window_with_title "Meta Tags Information") ||
        fail "Alt+I opened no window titled 'Meta Tags Information'"
    activate "$info"
    keys ctrl+a ctrl+c
    # The box keeps its lines as paragraphs, so a copy from it has LF line breaks.
    expected="$work/run3-information"
    printf '%s\n' \
        'When you register your site with a search engine the search engine automatically sends ' \
        'a program that looks at your meta tags within your web page.' '' \
        'Meta Tags are information held in your web page to tell the search engine about your web site' '' '' \
        'To get the best from the search engines you should have meta tags and there information on every' \
        'page in your web site.' '' \
        'Meta Tag Title' \
        'The title tag is what search engines use to refer to your site,so use a tile that is descriptive' \
        'and will attract sufers. The title tag will also appear as a surfer'"'"'s bookmark or favorite' \
        'listing if they bookmark your site. (Length limit - 69 characters) ' '' \
        'Meta Tag Description' \
        'This is the description that will appear in the search engines. (Length limit - 1000 characters) ' '' \
        'Meta Tag Keywords' \
        'Select keywords that a surfer would enter to find your site. We recommend that you include common' |
        cat >"$expected"
    printf '%s' 'spelling mistakes  as well as  products and services offered by your web page. ' \
        >>"$expected"
    if ! poll 3000 clipboard_is "$expected"; then
        show_difference "$expected"
        fail "the information window's text, selected and copied, is not the guide"
    fi
    pass "Alt+I opened the information window; its whole text copies exactly"

    keys alt+e
    poll 3000 gone "$info" || fail "Alt+E did not close the information window"
    pass "Alt+E closed the information window"

    activate "$main"
    keys alt+h
    sleep 0.3
    keys a
    about=$(poll 5000 window_with_title "About Lurrin") ||
        fail "Alt+H, A opened no window titled 'About Lurrin'"
    pass "Alt+H, A opened the About window"
    keys Escape
    poll 3000 gone "$about" || fail "Esc did not close the About window"
    program_ended && fail "the program ended with the About window"
    pass "Esc closed the About window; the program runs on"

    close_main_window "$main"
    pass "Alt+F4 ended the program with status 0"
}

# --- run 4 ----------------------------------------------------------------------------------
# System Info... with the build tree's registry file opens the System Information stand-in.

any_window_titled() {
    timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep .
}

open_about() {
    local main=$1 about
    activate "$main"
    keys alt+h
    sleep 0.3
    keys a
    about=$(poll 5000 window_with_title "About Lurrin") ||
        fail "Alt+H, A opened no window titled 'About Lurrin'"
    echo "$about"
}

run_4() {
    run_name=run4
    local config="$work/run4-config" main about sysinfo
    mkdir -p "$config"
    start_program "$config"
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    about=$(open_about "$main")
    activate "$about"
    keys alt+s
    sysinfo=$(poll 10000 any_window_titled "System Information") ||
        fail "System Info... opened no window titled 'System Information'"
    viewable "$about" || fail "the About window closed when System Information started"
    pass "Alt+S in the About window opened System Information; the About window stays"

    activate "$sysinfo"
    keys alt+c
    poll 5000 gone "$sysinfo" || fail "System Information did not close on Alt+C"
    activate "$about"
    keys Escape
    poll 3000 gone "$about" || fail "Esc did not close the About window"
    close_main_window "$main"
    pass "System Information, the About window and the program closed in turn"
}

# --- run 5 ----------------------------------------------------------------------------------
# A copy of the program beside a registry file that points nowhere: the message, then the
# About window is still there.

run_5() {
    run_name=run5
    local config="$work/run5-config" copy="$work/run5-program"
    mkdir -p "$config" "$copy"
    cp "$bin" "$copy/lurrin"
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
        '[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO]' \
        '"PATH"="/nonexistent/lurrin-test/msinfo32"' '' \
        '[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools Location]' \
        '"MSINFO"="/nonexistent/lurrin-test"' >"$copy/machine.reg"
    expect_sysinfo_message "$copy/lurrin" "$config"
}

# Starts program $1 with config folder $2; System Info... must show the message, and the About
# window must still be there after OK.
expect_sysinfo_message() {
    local program=$1 config=$2 main about box original_bin=$bin
    bin=$program
    start_program "$config"
    bin=$original_bin
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    about=$(open_about "$main")
    activate "$about"
    keys alt+s
    box=$(poll 5000 window_with_title "LURRIN") ||
        fail "System Info... with nothing to launch showed no box titled 'LURRIN'"
    pass "System Info... shows the message box"
    activate "$box"
    keys Return
    poll 3000 gone "$box" || fail "OK did not close the message box"
    viewable "$about" || fail "the About window closed with the message box"
    pass "after OK the About window is still open"
    activate "$about"
    keys Escape
    poll 3000 gone "$about" || fail "Esc did not close the About window"
    close_main_window "$main"
}

# --- runs 6 to 8 -----------------------------------------------------------------------------
# The settings store cannot be written when the main window closes: the window still closes,
# the program ends with status 0, and one line on standard error names the file and why.

expect_unsaved_settings() {
    local config=$1 reason=$2 main file="$1/LURRIN.conf" lines
    start_program "$config"
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    close_main_window "$main"
    lines=$(grep -c -F -- "$file" "$program_log" || true)
    ((lines == 1)) || fail "expected one line naming $file on standard error, got $lines"
    grep -F -- "$file" "$program_log" | grep -q -E -- "$reason" ||
        fail "the line does not say why: $(grep -F -- "$file" "$program_log")"
    pass "closed with status 0; stderr: $(grep -F -- "$file" "$program_log")"
}

run_6() {
    run_name=run6
    # Below a regular file no folder can be made, not even by root.
    : >"$work/run6-file"
    expect_unsaved_settings "$work/run6-file/config" "folder cannot be created"
}

run_7() {
    run_name=run7
    local config
    config=$(mktemp -d /tmp/lurrin-e2e-readonly.XXXXXX)
    printf '[Settings]\nMainLeft=1\n' >"$config/LURRIN.conf"
    chmod 444 "$config/LURRIN.conf"
    chmod 755 "$config"
    run_unprivileged "$config"
    expect_unsaved_settings "$config" "[Pp]ermission denied"
    program_runner=()
    [[ $(cat "$config/LURRIN.conf") == $'[Settings]\nMainLeft=1' ]] ||
        fail "the read-only settings file was changed"
    rm -rf "$config"
}

run_8() {
    run_name=run8
    local disk="$work/run8-disk"
    mkdir -p "$disk"
    if ! mount -t tmpfs -o size=16k tmpfs "$disk" 2>/dev/null; then
        echo "NOTE $run_name: no tmpfs can be mounted here; the full-disk case is not run"
        return 0
    fi
    remember_mount "$disk"
    mkdir "$disk/config"
    head -c 1M /dev/zero >"$disk/fill" 2>/dev/null || true
    expect_unsaved_settings "$disk/config" "[Nn]o space left"
    umount "$disk" && forget_mount
}

# --- run 9 ----------------------------------------------------------------------------------
# Another program keeps taking the clipboard while Copy is pressed again and again: the
# program neither crashes nor hangs, and a last Copy lands once the other has stopped.

run_9() {
    run_name=run9
    local config="$work/run9-config" main i expected="$work/run9-expected"
    mkdir -p "$config"
    start_program "$config"
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    activate "$main"
    type_text 'k'
    keys alt+g shift+Tab
    (
        for ((i = 0; i < 40; i++)); do
            echo "taken $i" | timeout 5 xclip -selection clipboard -i 2>/dev/null || true
            sleep 0.05
        done
    ) &
    local thief=$!
    for ((i = 0; i < 20; i++)); do keys space; done
    wait "$thief" || true
    program_ended && fail "the program ended while the clipboard was being taken"
    keys space
    printf '%s\r\n%s\r\n%s' '<meta name="title" content="">' \
        '<meta name="description" content="">' '<meta name="keywords" content="k">' >"$expected"
    poll 3000 clipboard_is "$expected" || fail "the last Copy did not land on the clipboard"
    pass "Copy survived another program taking the clipboard 40 times"
    close_main_window "$main"
}

# Puts $1 characters of keywords on the clipboard, keeps them in file $2, and writes to file $3
# the tags composed from them with the title and the description empty.
keywords_on_clipboard() {
    local size=$1 keywords=$2 expected=$3 phrases='web design, seo, html, '
    while ((${#phrases} < size)); do phrases+=$phrases; done
    printf '%s' "${phrases:0:size}" >"$keywords"
    {
        printf '%s\r\n%s\r\n%s' '<meta name="title" content="">' \
            '<meta name="description" content="">' '<meta name="keywords" content="'
        cat "$keywords"
        printf '">'
    } >"$expected"
    timeout 10 xclip -selection clipboard -i <"$keywords"
}

# --- run 10 ---------------------------------------------------------------------------------
# 1 MiB of keywords pasted: Copy puts the whole composed text on the clipboard.

run_10() {
    run_name=run10
    local config="$work/run10-config" main keywords="$work/run10-keywords"
    local expected="$work/run10-expected"
    mkdir -p "$config"
    keywords_on_clipboard 1048576 "$keywords" "$expected"
    start_program "$config"
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    activate "$main"
    keys ctrl+v
    # The access key clicks a moment later, once the program is idle, so the keys after it
    # wait until the paste and then Generate have been handled.
    sleep 5
    keys alt+g
    sleep 2
    keys shift+Tab space
    if ! poll 20000 clipboard_is "$expected"; then
        fail "after pasting 1 MiB of keywords, Copy did not put the whole composed text" \
            "($(wc -c <"$expected") bytes) on the clipboard"
    fi
    pass "1 MiB of pasted keywords: the clipboard holds all $(wc -c <"$expected") bytes"
    close_main_window "$main"
}

# --- run 11 ---------------------------------------------------------------------------------
# 10 MiB of keywords through the whole sequence: paste, Generate, Copy, Clear, Generate again.
# After each step the program must answer again, and when it is done the clipboard holds the
# whole composed text. The times are printed for reading; only a hang fails the run.

# How long, in ms, until the program answers: the information window opens on Alt+I and closes
# on Alt+E, which the program handles only after every key sent before them.
answer_time() {
    local main=$1 started info
    started=$(now_ms)
    keys alt+i
    info=$(poll 120000 window_with_title "Meta Tags Information") || return 1
    activate "$info"
    keys alt+e
    poll 10000 gone "$info" || return 1
    activate "$main"
    echo $(($(now_ms) - started))
}

# Does step $1 with the keys after it and prints how long until the program answered.
timed_step() {
    local step=$1 main=$2 ms
    shift 2
    keys "$@"
    ms=$(answer_time "$main") || fail "the program stopped answering after: $step"
    echo "    $step: answered after $ms ms"
}

run_11() {
    run_name=run11
    local config="$work/run11-config" main keywords="$work/run11-keywords"
    local expected="$work/run11-expected" size=$((10 * 1048576))
    mkdir -p "$config"
    keywords_on_clipboard "$size" "$keywords" "$expected"
    start_program "$config"
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    activate "$main"
    echo "    from the keys until the program answered (half a second of it is the probing):"
    timed_step "paste 10 MiB into the keywords box" "$main" ctrl+v
    timed_step "Generate" "$main" alt+g
    # The keywords box keeps the focus; backwards from it comes Copy To Clipboard.
    timed_step "Copy To Clipboard" "$main" shift+Tab space
    if ! clipboard_is "$expected"; then
        fail "Copy did not put the whole composed text ($(wc -c <"$expected") bytes)" \
            "on the clipboard"
    fi
    timed_step "Clear" "$main" alt+c
    timed_step "Generate again" "$main" alt+g
    clipboard_is "$expected" ||
        fail "after Clear and Generate the clipboard no longer holds the whole text"
    pass "10 MiB of keywords: paste, Generate, Copy, Clear, Generate each answered;" \
        "the clipboard holds all $(wc -c <"$expected") bytes"
    close_main_window "$main"
}

# --- run 12 ---------------------------------------------------------------------------------
# A display that refuses the program the clipboard: every request to own it is dropped, as an
# X server does with a request it cannot honour. Copy neither crashes nor hangs, and what the
# clipboard held stays as it was.

run_12() {
    run_name=run12
    local config="$work/run12-config" main refuse="$work/refuse_selection.so"
    local before="$work/run12-before" i
    mkdir -p "$config"
    cc -shared -fPIC -O2 -o "$refuse" "$script_dir/refuse_selection.c" ||
        fail "could not build the selection-refusing library"
    printf 'held by another program' >"$before"
    # It keeps the clipboard to the end, and would say so when the display goes.
    timeout 10 xclip -selection clipboard -i <"$before" 2>/dev/null
    program_runner=(env "LD_PRELOAD=$refuse")
    start_program "$config"
    program_runner=()
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    activate "$main"
    type_text 'k'
    keys alt+g shift+Tab
    for ((i = 0; i < 5; i++)); do keys space; done
    answer_time "$main" >/dev/null || fail "the program stopped answering after Copy"
    grep -q 'Cannot set X11 selection owner' "$program_log" ||
        fail "the display was not refusing the clipboard: Qt reported no refusal"
    clipboard_is "$before" || fail "the clipboard no longer holds what the other program put there"
    pass "Copy with a display that refuses the clipboard: no crash, no hang, clipboard untouched"
    close_main_window "$main"
}

# --- run 13 ---------------------------------------------------------------------------------
# A registry file the user may not read: one line on standard error says so, System Info...
# shows the message, and the About window stays.

run_13() {
    run_name=run13
    local folder copy config registry
    folder=$(mktemp -d /tmp/lurrin-e2e-unreadable.XXXXXX)
    copy="$folder/program" config="$folder/config" registry="$folder/program/machine.reg"
    mkdir -p "$copy" "$config"
    cp "$bin" "$copy/lurrin"
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
        '[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO]' \
        "\"PATH\"=\"$(command -v true)\"" >"$registry"
    chmod 000 "$registry"
    chmod 755 "$folder" "$copy"
    run_unprivileged "$config"
    expect_sysinfo_message "$copy/lurrin" "$config"
    program_runner=()
    grep -F -- "$registry" "$program_log" | grep -q "[Pp]ermission denied" ||
        fail "no line on standard error says that $registry may not be read"
    pass "stderr: $(grep -F -- "$registry" "$program_log")"
    rm -rf "$folder"
}

# --- main -------------------------------------------------------------------------------------

passed=0
failed=0
runs=("${@:2}")
((${#runs[@]})) || runs=(1 2 3 4 5 6 7 8 9 10 11 12 13)
for run in "${runs[@]/#/run_}"; do
    # Each run in a background subshell, so that a failed step ends just that run; one
    # started under "||" would run with errexit silently off.
    (
        set -E
        trap 'echo "FAIL $run_name: \"$BASH_COMMAND\" failed (line $LINENO)"' ERR
        "$run"
    ) &
    remember_pid 0-run $!
    status=0
    wait $! || status=$?
    forget_pid 0-run
    if ((status == 0)); then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
    fi
    # A failed run may leave its processes behind; the next run needs a clean display.
    for file in "$work"/pids/1-* "$work"/pids/2-*; do
        [[ -e $file ]] || continue
        stop_pid "$(cat "$file")"
        rm -f "$file"
    done
done

echo "time: $((($(now_ms) - started_ms) / 1000)) s"
echo "$passed passed, $failed failed"
((failed == 0))
