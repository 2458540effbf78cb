# shellcheck shell=bash
# Sourced by each end-to-end run in runs/: starts a private X display with openbox, runs the
# run's function `run` against the lurrin binary named as the first argument, and cleans up
# on every way out. A run script ends with `e2e_main "$@"`. A script that builds the program
# it runs, and so cannot take a binary, ends with `e2e_session TOOL...` instead.
#
# A run prints PASS lines for what it saw and ends with status 0; a FAIL line and status 1
# when a check fails; SKIP and status 77 when this machine cannot set up the case.
# LURRIN_E2E_TIME_LIMIT (seconds, default 300) ends a run that takes longer as failed, with
# its processes and folders cleaned up; CTest would otherwise kill the script alone, leaving
# the X server and the program running.
# A run may set, before e2e_main: e2e_screen (WIDTHxHEIGHTxDEPTH, default 1280x1024x24), and
# e2e_panel_height, pixels that openbox keeps free at the top of the screen as a panel would
# (default 0).
set -euo pipefail

# For the runs: the folder of this file.
# shellcheck disable=SC2034
e2e_dir=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
run_name=$(basename -- "$0" .sh)
run_name=${run_name#[0-9][0-9]_}
readonly main_title="Brisvel - Completely Free Software - Check Out www.ostwick.example"
# Set by e2e_main.
bin=""
work=""
e2e_screen=${e2e_screen:-1280x1024x24}
e2e_panel_height=${e2e_panel_height:-0}

# --- process bookkeeping ----------------------------------------------------------------
# Pid files are named with an order prefix so that cleanup stops the run that drives the
# program first (it would otherwise go on starting things), then the program, and the X
# server last.

remember_pid() { echo "$2" >"$work/pids/$1"; }
forget_pid() { rm -f "$work/pids/$1"; }
# A file system a run mounted, to be unmounted before the work folder goes.
remember_mount() { echo "$1" >"$work/mounted"; }
forget_mount() { rm -f "$work/mounted"; }

# A folder outside the work folder, made with mktemp -d from template $1 and printed, that
# cleanup removes however the run ends. For the cases run as nobody, who may not enter the
# work folder (nor, perhaps, $TMPDIR).
outside_folder() {
    local folder
    folder=$(mktemp -d "$1") || return 1
    echo "$folder" >>"$work/outside"
    echo "$folder"
}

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

# A subshell and whatever it has started and not yet recorded.
stop_run() {
    local pid=$1 children child
    children=$(ps -o pid= --ppid "$pid" 2>/dev/null || true)
    stop_pid "$pid"
    for child in $children; do stop_pid "$child"; done
}

cleanup() {
    local file folder
    [[ -n $work && -d $work ]] || return 0
    for file in "$work"/pids/*; do
        [[ -e $file ]] || continue
        if [[ $file == */0-* ]]; then
            stop_run "$(cat "$file")"
        else
            stop_pid "$(cat "$file")"
        fi
        rm -f "$file"
    done
    [[ -f $work/mounted ]] && umount "$(cat "$work/mounted")" 2>/dev/null
    if [[ -f $work/outside ]]; then
        while read -r folder; do [[ -z $folder ]] || rm -rf -- "$folder"; done <"$work/outside"
    fi
    rm -rf "$work"
}

now_ms() { date +%s%3N; }

# --- helpers used inside a run (a run is a subshell; fail ends it) ------------------------
# Output is captured before it is matched: under pipefail, "cmd | grep -q" fails whenever
# grep stops reading before cmd has finished writing.

program_pid=""
program_log=""

pass() { echo "PASS $run_name: $*"; }

# On standard error, so that a failure inside a helper called as $(...) is still seen.
fail() {
    {
        echo "FAIL $run_name: $*"
        if [[ -n $program_log && -s $program_log ]]; then
            echo "--- lurrin output ---"
            sed 's/^/    /' "$program_log"
        fi
    } >&2
    exit 1
}

# The case cannot be set up on this machine: nothing was checked.
skip() {
    echo "SKIP $run_name: $*"
    : >"$work/skipped"
    exit 77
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

# Starts the program with config folder $1: the binary under test, or the one named by $2.
start_program() {
    local config=$1 program=${2:-$bin}
    program_log="$work/lurrin.log"
    "${program_runner[@]}" env "XDG_CONFIG_HOME=$config" "XDG_DATA_HOME=$work/data" \
        "XDG_CACHE_HOME=$work/cache" "$program" >"$program_log" 2>&1 &
    program_pid=$!
    remember_pid 1-lurrin "$program_pid"
}

# Gives the program started next a desktop font of $2 points, written to config folder $1 as
# a KDE desktop keeps it, which Qt reads without a platform theme plugin of its own.
use_desktop_font() {
    printf '[General]\nfont=Liberation Sans,%s,-1,5,50,0,0,0,0,0\n' "$2" >"$1/kdeglobals"
    export XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
}

# The work area of the screen, as the window manager publishes it: "left top width height".
work_area() {
    xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | tr -d ' ' | cut -d, -f1-4 | tr , ' '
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

# A visible window of any program titled $1.
any_window_titled() {
    timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep .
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

# Left, top, width and height of the window manager's frame around window $1, in pixels; false
# while the window is not shown or not yet framed.
outer_frame() {
    local info x y w h extents l r t b
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    [[ $info == *'Map State: IsViewable'* ]] || return 1
    x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
    h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r l r t b <<<"$extents"
    [[ -n $x && -n $y && -n $w && -n $h && -n $l && -n $r && -n $t && -n $b ]] || return 1
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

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
    forget_pid 1-lurrin
    if ((exit_status > 128)); then
        fail "the program ended by signal $((exit_status - 128)), not by itself" \
            "(this script sends it none)"
    fi
}

# Closes the main window through the window manager; the program must then end by itself.
# Alt+F4 is typed like every other key, through XTEST, for the window manager to catch: chained
# after windowactivate, xdotool aims a key at that window, and sends it past the window manager,
# with XSendEvent, whenever the window is not the input focus at that very instant.
close_main_window() {
    activate "$1"
    keys alt+F4 || fail "could not type Alt+F4 in the main window"
    await_exit 10000
    ((exit_status == 0)) || fail "the program ended with status $exit_status after Alt+F4"
}

# Opens the About window from main window $1 with Alt+H, A and prints its id.
# Opens the information window from main window $1 by Alt+I; prints its id.
open_information() {
    local main=$1 info
    activate "$main"
    keys alt+i
    info=$(poll 5000 window_with_title "Meta Tags Information") ||
        fail "Alt+I opened no window titled 'Meta Tags Information'"
    echo "$info"
}

# A visible menu of the program's, such as Alt+H drops down; prints its id. Told by its
# bypassing the window manager, as pop-ups do and no other window of the program: a menu that
# drops down again may have a window of no menu type.
menu_shown() {
    local id
    for id in $(visible_windows); do
        if [[ $(xwininfo -id "$id" 2>/dev/null) == *'Override Redirect State: yes'* ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

open_about() {
    local main=$1 about
    activate "$main"
    keys alt+h
    poll 5000 menu_shown >/dev/null || fail "Alt+H dropped down no menu"
    keys a
    about=$(poll 5000 window_with_title "About Lurrin") ||
        fail "Alt+H, A opened no window titled 'About Lurrin'"
    echo "$about"
}

# System Info... (Alt+S) in About window $1 must open a window titled System Information and
# leave the About window open; prints the new window's id.
open_system_information() {
    local about=$1 sysinfo
    activate "$about"
    keys alt+s
    sysinfo=$(poll 10000 any_window_titled "System Information") ||
        fail "System Info... opened no window titled 'System Information'"
    viewable "$about" || fail "the About window closed when System Information started"
    echo "$sysinfo"
}

# Closes System Information $1 by Alt+C, then About window $2 by Esc, then main window $3; the
# program must then end by itself with status 0.
close_system_information_about_and_main() {
    activate "$1"
    keys alt+c
    poll 5000 gone "$1" || fail "System Information did not close on Alt+C"
    activate "$2"
    keys Escape
    poll 3000 gone "$2" || fail "Esc did not close the About window"
    close_main_window "$3"
}

# Starts program $1 with config folder $2; System Info... must show the message, and the About
# window must still be there after OK. With $3, the About window is opened that many times, each
# anew, and before each but the first the command $4, if given, runs with the round's number.
expect_sysinfo_message() {
    local program=$1 config=$2 rounds=${3:-1} between=${4:-} main round
    start_program "$config" "$program"
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    for ((round = 1; round <= rounds; round++)); do
        if ((round > 1)) && [ -n "$between" ]; then "$between" "$round"; fi
        sysinfo_message_in_a_new_about "$main"
    done
    close_main_window "$main"
}

# Opens the About window from main window $1, where System Info... must show the message box;
# OK leaves the About window open, and Esc closes it.
sysinfo_message_in_a_new_about() {
    local main=$1 about box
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
}

# The settings store cannot be written when the main window closes: the window still closes,
# the program ends with status 0, and one line on standard error names the file and matches
# the extended regular expression $2, the reason.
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

# --- screen readers -----------------------------------------------------------------------
# A session bus of the run's own, with the accessibility bus on it, for the program and for
# at_spi/at_spi_check.py; skips the run where at-spi2-core, python3-pyatspi or dbus-daemon is
# missing.
readonly at_spi_launcher=/usr/libexec/at-spi-bus-launcher
start_accessibility_buses() {
    if [[ ! -x $at_spi_launcher ]] || ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
        ! command -v dbus-daemon >/dev/null; then
        skip "needs at-spi2-core, python3-pyatspi and dbus-daemon"
    fi
    exec 5>"$work/bus"
    dbus-daemon --session --nofork --print-address=5 >"$work/dbus.log" 2>&1 &
    remember_pid 6-dbus $!
    exec 5>&-
    poll 5000 test -s "$work/bus" >/dev/null || fail "the session bus did not start"
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
    export DBUS_SESSION_BUS_ADDRESS
    "$at_spi_launcher" --launch-immediately >"$work/at-spi.log" 2>&1 &
    remember_pid 5-at-spi $!
    # Qt's bridge asks the session bus for the accessibility bus; so does pyatspi.
    poll 5000 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null || fail "the accessibility bus did not start"
    # Qt's accessibility on at once, as when a screen reader runs, without asking the desktop.
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# Runs at_spi/at_spi_check.py with its arguments.
at_spi() { timeout 120 /usr/bin/python3 "$e2e_dir/at_spi/at_spi_check.py" "$@"; }

# --- setting up and running ---------------------------------------------------------------

# Starts Xvfb on a display number no other server holds and exports DISPLAY; then openbox.
# False, with the reason on standard output, when openbox does not take over the display.
start_xvfb_and_openbox() {
    local i
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "$e2e_screen" -nolisten tcp 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    remember_pid 9-xvfb $!
    for ((i = 0; i < 100; i++)); do
        [[ -s $work/display ]] && break
        sleep 0.1
    done
    if [[ ! -s $work/display ]]; then
        echo "FAIL $run_name: Xvfb did not start within 10 s:"
        cat "$work/xvfb.log"
        exit 1
    fi
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY

    if ((e2e_panel_height > 0)); then
        # Openbox's own configuration with a top margin, which it takes out of the work area.
        mkdir -p "$work/helpers/config/openbox"
        sed "/<margins>/,/<\/margins>/s|<top>0</top>|<top>$e2e_panel_height</top>|" \
            /etc/xdg/openbox/rc.xml >"$work/helpers/config/openbox/rc.xml"
    fi
    "${helper_env[@]}" openbox --sm-disable >"$work/openbox.log" 2>&1 &
    remember_pid 8-openbox $!
    for ((i = 0; i < 100; i++)); do
        wm_running && return 0
        running "$(cat "$work/pids/8-openbox")" || break
        sleep 0.1
    done
    wm_running && return 0
    echo "openbox did not take over display $DISPLAY: $(head -c 300 "$work/openbox.log")"
    running "$(cat "$work/pids/9-xvfb")" || echo "Xvfb has ended: $(tail -n 5 "$work/xvfb.log")"
    [[ -S /tmp/.X11-unix/X${DISPLAY#:} ]] || echo "/tmp/.X11-unix/X${DISPLAY#:} is gone"
    return 1
}

# Another X server starting or ending beside this one now and then leaves the new display
# taking no connection, even after a first one: openbox then cannot open it. So that is
# tried again, with a new X server.
start_display() {
    local attempt
    for attempt in 1 2 3; do
        start_xvfb_and_openbox && break
        stop_pid "$(cat "$work/pids/8-openbox")"
        stop_pid "$(cat "$work/pids/9-xvfb")"
        forget_pid 8-openbox
        forget_pid 9-xvfb
        if ((attempt == 3)); then
            echo "FAIL $run_name: three displays in turn could not be set up"
            exit 1
        fi
        echo "    starting another X server"
    done
    # The first key typed through XTEST changes the display's keyboard map, and openbox then
    # drops and takes again its grab of Alt+F4: a run whose first key is Alt+F4 could lose it
    # in between. So the first key, one that does nothing, is typed before the program starts.
    xdotool key shift
    echo "display $DISPLAY ready with openbox"
}

wm_running() { [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *'window id'* ]]; }

# Usage: e2e_main PATH_TO_LURRIN
e2e_main() {
    bin=${1:-}
    if [[ -z $bin || ! -x $bin ]]; then
        echo "FAIL $run_name: expected the lurrin binary as the first argument, got '${bin}'"
        exit 1
    fi
    bin=$(realpath -- "$bin")
    # shellcheck disable=SC2119 # a run needs no tools besides those of every run
    e2e_session
}

# Runs `run` on a display of its own, within the time limit, and cleans up. "$@" names the
# tools needed besides those of every run. Called by e2e_main, or by a script that starts a
# program of its own (start_program CONFIG PROGRAM), with bin left empty.
# shellcheck disable=SC2120 # the tools come from such a script, outside this file
e2e_session() {
    local started_ms tool missing=() time_limit=${LURRIN_E2E_TIME_LIMIT:-300} status
    started_ms=$(now_ms)
    for tool in Xvfb openbox xdotool xclip parcellite xprop xwininfo timeout "$@"; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    if ((${#missing[@]})); then
        echo "FAIL $run_name: missing tools: ${missing[*]}" \
            "(install: xvfb openbox xdotool xclip parcellite x11-utils)"
        exit 1
    fi

    work=$(mktemp -d "${TMPDIR:-/tmp}/lurrin-e2e.XXXXXX")
    trap cleanup EXIT
    trap 'exit 130' INT TERM
    mkdir -p "$work/pids" "$work/runtime" "$work/helpers/config" "$work/helpers/data" \
        "$work/helpers/cache"
    chmod 700 "$work/runtime"
    export XDG_RUNTIME_DIR="$work/runtime"
    # Qt must talk to our Xvfb, not to a Wayland compositor or the desktop's session manager.
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY SESSION_MANAGER
    # The window manager and the clipboard manager get XDG folders of their own, so that the
    # config folder holds only what lurrin writes.
    helper_env=(env "XDG_CONFIG_HOME=$work/helpers/config" "XDG_DATA_HOME=$work/helpers/data"
        "XDG_CACHE_HOME=$work/helpers/cache")

    # Signals reach the script only between commands or in a wait, so the run and the timer
    # go in the background.
    (
        sleep "$time_limit"
        echo "FAIL $run_name: not done within $time_limit s"
        kill -TERM $$
    ) &
    remember_pid 0-timer $!

    start_display
    # In a subshell, so that fail ends just the run and cleanup still follows; one started
    # under "||" would run with errexit silently off.
    (
        set -E
        trap 'echo "FAIL $run_name: \"$BASH_COMMAND\" failed (line $LINENO)"' ERR
        run
    ) &
    remember_pid 0-run $!
    status=0
    wait $! || status=$?
    forget_pid 0-run
    # 77 only from skip: any other command that ends so is a failure.
    if ((status == 77)) && [[ ! -e $work/skipped ]]; then status=1; fi
    echo "time: $((($(now_ms) - started_ms) / 1000)) s"
    exit "$status"
}

# The guide window's whole text, as a copy from it gives it, into file $1, each line ended by
# $2 (LF on Linux; CR LF for Windows programs).
guide_text() {
    printf "%s$2" \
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
        'Select keywords that a surfer would enter to find your site. We recommend that you include common' \
        >"$1"
    printf '%s' 'spelling mistakes  as well as  products and services offered by your web page. ' \
        >>"$1"
}
