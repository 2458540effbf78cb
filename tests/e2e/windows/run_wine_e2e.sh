#!/usr/bin/env bash
# End-to-end check of lurrin.exe under Wine, on a private X display with openbox, driven with
# key presses as a user would, and read back through the clipboard and Wine's registry.
#   Start: lurrin.exe's first window against a bare static Qt window's, same prefix, same run.
#   Run 1: the splash closes by its timer; typing and pasting into the boxes, Generate and
#          Copy; Alt+F4 writes the four values to HKCU\Software\LURRIN\Settings.
#   Run 2: a key closes the splash at once; the Exit box: Return answers No, Yes ends the
#          program and writes nothing.
#   Run 3: the guide window's text copied whole; the About window.
#   Run 4: System Info with MSINFO's PATH naming a program Wine has: its window opens and the
#          About window stays; then with the keys removed: the message box, and the About
#          window stays.
# Usage: run_wine_e2e.sh LURRIN_EXE CLIPBOARD_DUMP_EXE BARE_QT_WINDOW_EXE
# LURRIN_WINE_SCREENSHOTS=FOLDER keeps a picture of each window there.
set -euo pipefail

started_ms=$(date +%s%3N)
for program in "${1:-}" "${2:-}" "${3:-}"; do
    if [[ -z $program || ! -f $program ]]; then
        echo "FAIL: usage: $0 LURRIN_EXE CLIPBOARD_DUMP_EXE BARE_QT_WINDOW_EXE"
        exit 1
    fi
done
lurrin=$(realpath -- "$1")
clipboard_dump=$(realpath -- "$2")
bare_window=$(realpath -- "$3")
shots=${LURRIN_WINE_SCREENSHOTS:-}
[[ -z $shots ]] || shots=$(realpath -- "$shots")
script_dir=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
# shellcheck source=tests/e2e/windows/wine_session.sh
source "$script_dir/wine_session.sh"

readonly main_title="Brisvel - Completely Free Software - Check Out www.ostwick.example"
readonly settings_key='HKCU\Software\LURRIN\Settings'
readonly msinfo_key='HKLM\SOFTWARE\Microsoft\Shared Tools\MSINFO'
readonly location_key='HKLM\SOFTWARE\Microsoft\Shared Tools Location'

run_name=""
program_log=""
pass() { echo "PASS $run_name: $*"; }
fail() {
    echo "FAIL $run_name: $*"
    if [[ -n $program_log && -s $program_log ]]; then
        echo "--- program output ---"
        sed 's/^/    /' "$program_log"
    fi
    exit 1
}

start_lurrin() {
    program_log="$work/$run_name.log"
    start_windows_program "$program_log" "$lurrin"
}

# The splash: lurrin.exe's window without a frame or a title.
splash_window() {
    local id
    for id in $(timeout 5 xdotool search --onlyvisible --class '^lurrin\.exe$' 2>/dev/null); do
        if property_has "$id" _NET_FRAME_EXTENTS '= 0, 0, 0, 0' &&
            [[ $(xdotool getwindowname "$id" 2>/dev/null) != "$main_title" ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

program_ended() { ! running "$program_pid"; }
await_exit() {
    poll "$1" program_ended >/dev/null ||
        fail "the program was still running $(($1 / 1000)) s after being told to end"
    exit_status=0
    wait "$program_pid" || exit_status=$?
    forget_pid "1-program-$program_pid"
}

close_main_window() {
    # Active first: a window that has just appeared may not take the key yet.
    activate "$1"
    keys alt+F4
    await_exit 10000
    ((exit_status == 0)) || fail "the program ended with status $exit_status after Alt+F4"
}

# The Windows clipboard as Windows programs read it, and as X11 programs read it: Wine makes
# its CR LF an LF on the way to X11.
windows_clipboard_is() {
    wine_run "$clipboard_dump" >"$work/clipboard.win" 2>/dev/null || return 1
    cmp -s "$work/clipboard.win" "$1"
}
x11_clipboard_is() {
    timeout 5 xclip -o -selection clipboard >"$work/clipboard.x11" 2>/dev/null || return 1
    cmp -s "$work/clipboard.x11" "$1"
}
show_difference() {
    echo "    expected (od -c):"
    od -c "$1" | sed 's/^/      /'
    echo "    $2 (od -c):"
    od -c "$3" 2>/dev/null | sed 's/^/      /'
}
# Checks the clipboard against file $1, which has CR LF line breaks.
expect_clipboard() {
    local expected=$1 what=$2
    tr -d '\r' <"$expected" >"$expected.lf"
    if ! poll 5000 windows_clipboard_is "$expected" >/dev/null; then
        show_difference "$expected" "Windows clipboard" "$work/clipboard.win"
        fail "the Windows clipboard does not hold $what"
    fi
    if ! poll 5000 x11_clipboard_is "$expected.lf" >/dev/null; then
        show_difference "$expected.lf" "X11 clipboard" "$work/clipboard.x11"
        fail "the X11 clipboard does not hold $what with LF line breaks"
    fi
}

keep_picture() {
    [[ -z $shots ]] && return 0
    mkdir -p "$shots"
    screenshot "$1" "$shots/$2" || fail "could not take a picture of window $1"
}

# --- start times -----------------------------------------------------------------------------
# From starting the process to its first visible window, lurrin.exe (the splash) against a
# bare static Qt window; five of each, alternating, after one start of each to warm up.

# Looks every 10 ms rather than poll's 100, so that the times differ by more than the looking.
first_window_ms() {
    local started=$1 finder=$2
    shift 2
    until "$finder" "$@" >/dev/null 2>&1; do
        (($(now_ms) - started < 20000)) || return 1
        sleep 0.01
    done
    echo $(($(now_ms) - started))
}

start_times() {
    run_name=start
    local round started ms bare=() ours=() id
    for round in 0 1 2 3 4 5; do
        started=$(now_ms)
        start_windows_program "$work/bare.log" "$bare_window"
        ms=$(first_window_ms "$started" window_with_title "Bare Qt window") ||
            fail "the bare Qt window did not appear within 20 s"
        ((round == 0)) || bare+=("$ms")
        # It has no way to be closed by keys; it has shown what it was started for.
        stop_pid "$program_pid"
        wait "$program_pid" 2>/dev/null || true
        forget_pid "1-program-$program_pid"

        started=$(now_ms)
        program_log="$work/start.log"
        start_lurrin
        ms=$(first_window_ms "$started" splash_window) ||
            fail "lurrin.exe showed no splash within 20 s"
        ((round == 0)) || ours+=("$ms")
        id=$(poll 10000 window_with_title "$main_title") || fail "no main window"
        close_main_window "$id"
    done
    wine_reg delete "$settings_key" /f >/dev/null || true
    median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
    pass "first window after start, median of ${#ours[@]}: lurrin.exe $(median "${ours[@]}") ms" \
        "(${ours[*]}), bare Qt window $(median "${bare[@]}") ms (${bare[*]})"
}

# --- run 1 -----------------------------------------------------------------------------------

run_1() {
    run_name=run1
    local splash t_splash main t_main expected frame client
    wine_reg delete "$settings_key" /f >/dev/null || true
    # The title arrives by pasting, from an X11 program.
    printf '%s' 'Tom "&" Jerry' | timeout 10 xclip -selection clipboard -i

    start_lurrin
    splash=$(poll 20000 splash_window) || fail "no splash window appeared within 20 s"
    t_splash=$(now_ms)
    keep_picture "$splash" wine-splash-window.png
    window_with_title "$main_title" >/dev/null &&
        fail "the main window is open while the splash still shows"
    pass "frameless splash window shown"

    main=$(poll 10000 window_with_title "$main_title") ||
        fail "no window titled '$main_title' within 10 s of the splash"
    t_main=$(now_ms)
    # Both are seen up to a poll late: 300 ms of slack below the 2000 ms timer.
    ((t_main - t_splash >= 1700)) ||
        fail "the main window opened $((t_main - t_splash)) ms after the splash, before its timer"
    poll 2000 gone "$splash" >/dev/null || fail "the splash is still shown next to the main window"
    pass "the splash closed by its timer; the main window opened $((t_main - t_splash)) ms after it"

    activate "$main"
    type_text 'cat, mouse, &lt;'
    keys Tab Tab Tab Tab ctrl+v Tab
    type_text 'Cats <and> mice'
    keys alt+g
    expected="$work/run1-expected"
    printf '%s\r\n%s\r\n%s' \
        '<meta name="title" content="Tom &quot;&amp;&quot; Jerry">' \
        '<meta name="description" content="Cats &lt;and&gt; mice">' \
        '<meta name="keywords" content="cat, mouse, &amp;lt;">' >"$expected"
    # Description box, output box, Copy To Clipboard.
    keys Tab Tab space
    expect_clipboard "$expected" "the escaped tags"
    pass "typed, pasted, Alt+G, Copy: the clipboard holds the tags byte for byte, CR LF" \
        "for Windows, LF for X11"
    keep_picture "$main" wine-main-window.png

    frame=$(outer_frame "$main") || fail "could not read the main window's frame"
    client=$(xwininfo -id "$main") || fail "could not read the main window's geometry"
    close_main_window "$main"
    pass "Alt+F4 ended the program with status 0"

    local listing key value
    listing=$(wine_reg query "$settings_key") || fail "Alt+F4 wrote no $settings_key"
    for key in MainLeft MainTop MainWidth MainHeight; do
        value=$(awk -v key="$key" '$1 == key && $2 == "REG_SZ" { print $3 }' <<<"$listing")
        [[ $value =~ ^-?[0-9]+$ ]] || fail "$key is not a REG_SZ integer in: $listing"
        ((value % 15 == 0)) || fail "$key=$value is not a whole number of pixels in twips"
        eval "saved_$key=$value"
    done
    # The outer frame is the one Windows would draw, as Wine works it out; openbox draws its own
    # around the window instead. So: the client area on X, with at most a frame's width more
    # on each side.
    read -r _ _ frame_width frame_height <<<"$frame"
    local x y width height
    x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$client")
    y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$client")
    width=$(awk '/^ *Width:/ {print $2}' <<<"$client")
    height=$(awk '/^ *Height:/ {print $2}' <<<"$client")
    # shellcheck disable=SC2154
    {
        local left=$((saved_MainLeft / 15)) top=$((saved_MainTop / 15))
        local right=$(((saved_MainLeft + saved_MainWidth) / 15))
        local bottom=$(((saved_MainTop + saved_MainHeight) / 15))
        ((left <= x && x - left <= 40 && top <= y && y - top <= 60)) ||
            fail "saved left and top $left,$top px are not just outside the client at $x,$y"
        ((right >= x + width && right - x - width <= 40)) ||
            fail "saved right edge $right px is not just outside the client's $((x + width))"
        ((bottom >= y + height && bottom - y - height <= 40)) ||
            fail "saved bottom edge $bottom px is not just outside the client's $((y + height))"
        pass "wine reg query: $(grep REG_SZ <<<"$listing" | awk '{print $1 "=" $3}' | tr '\n' ' ')" \
            "around the client ${width}x${height}+$x+$y px (openbox's frame:" \
            "${frame_width}x${frame_height} px)"
    }
}

# --- run 2 -----------------------------------------------------------------------------------

run_2() {
    run_name=run2
    local splash t_splash t_key main t_main box
    wine_reg delete "$settings_key" /f >/dev/null || true
    start_lurrin
    splash=$(poll 20000 splash_window) || fail "no splash window appeared within 20 s"
    t_splash=$(now_ms)
    # Wine gives the splash no X focus of its own (the program asks for it, and on Linux gets
    # it), so the window manager is asked to.
    activate "$splash"
    t_key=$(now_ms)
    keys Escape
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window after the key"
    t_main=$(now_ms)
    if ((t_key - t_splash < 1200)); then
        # The splash was up by t_splash, so its timer cannot open the main window before
        # t_splash + 1900 ms: one seen earlier is the key's doing.
        ((t_main - t_splash < 1850)) ||
            fail "Escape at $((t_key - t_splash)) ms did not close the splash; the main window" \
                "opened only at $((t_main - t_splash)) ms"
        pass "Escape closed the splash at once ($((t_main - t_key)) ms)"
    else
        echo "NOTE $run_name: the splash took $((t_key - t_splash)) ms to get the focus, too" \
            "late to tell the key from the timer; only checked that the main window opened"
    fi
    activate "$main"
    keys alt+e
    box=$(poll 5000 window_with_title "Brisvel") || fail "Alt+E showed no box titled 'Brisvel'"
    keep_picture "$box" wine-exit-box.png
    # No is the default button.
    keys Return
    poll 3000 gone "$box" >/dev/null || fail "Return did not answer the Exit box"
    sleep 0.5
    running "$program_pid" || fail "Return (the default, No) ended the program"
    pass "Alt+E asks in a box titled 'Brisvel'; Return answers No"

    activate "$main"
    keys alt+e
    poll 5000 window_with_title "Brisvel" >/dev/null || fail "the second Alt+E showed no box"
    keys alt+y
    await_exit 10000
    ((exit_status == 0)) || fail "the program ended with status $exit_status after Yes"
    wine_reg query "$settings_key" >/dev/null && fail "Exit, Yes wrote $settings_key"
    pass "Yes ended the program with status 0 and wrote no settings"
}

# --- run 3 -----------------------------------------------------------------------------------

open_about() {
    local about
    activate "$1"
    keys alt+h
    sleep 0.3
    keys a
    about=$(poll 5000 window_with_title "About Lurrin") ||
        fail "Alt+H, A opened no window titled 'About Lurrin'"
    echo "$about"
}

run_3() {
    run_name=run3
    local main info about expected
    start_lurrin
    main=$(poll 20000 window_with_title "$main_title") || fail "no main window within 20 s"
    activate "$main"
    keys alt+i
    info=$(poll 5000 window_with_title "Meta Tags Information") ||
        fail "Alt+I opened no window titled 'Meta Tags Information'"
    activate "$info"
    keep_picture "$info" wine-information-window.png
    keys ctrl+a ctrl+c
    # The box keeps its lines as paragraphs; Windows' clipboard has them with CR LF.
    expected="$work/run3-information"
    printf '%s\r\n' \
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
        >"$expected"
    printf '%s' 'spelling mistakes  as well as  products and services offered by your web page. ' \
        >>"$expected"
    expect_clipboard "$expected" "the guide's whole text"
    pass "Alt+I opened the guide window; its whole text copies exactly"
    keys alt+e
    poll 3000 gone "$info" >/dev/null || fail "Alt+E did not close the guide window"

    about=$(open_about "$main")
    keep_picture "$about" wine-about-window.png
    pass "Alt+H, A opened the About window"
    keys Escape
    poll 3000 gone "$about" >/dev/null || fail "Esc did not close the About window"
    program_ended && fail "the program ended with the About window"
    pass "Esc closed the About window; the program runs on"
    close_main_window "$main"
}

# --- run 4 -----------------------------------------------------------------------------------

run_4() {
    run_name=run4
    local main about sysinfo box program='C:\windows\system32\notepad.exe'
    wine_reg add "$msinfo_key" /v PATH /d "$program" /f >/dev/null ||
        fail "could not set $msinfo_key PATH"
    start_lurrin
    main=$(poll 20000 window_with_title "$main_title") || fail "no main window within 20 s"
    about=$(open_about "$main")
    activate "$about"
    keys alt+s
    sysinfo=$(poll 15000 window_with_title "Untitled - Notepad") ||
        fail "System Info... with PATH=$program opened no Notepad window"
    viewable "$sysinfo" || fail "Notepad's window is not visible"
    viewable "$about" || fail "the About window closed when System Information started"
    pass "System Info... started $program, whose window opened; the About window stays"
    timeout 10 xdotool windowactivate --sync "$sysinfo" key alt+F4 >/dev/null 2>&1 || true
    poll 5000 gone "$sysinfo" >/dev/null || fail "Notepad did not close"

    wine_reg delete "$msinfo_key" /f >/dev/null || true
    wine_reg delete "$location_key" /f >/dev/null || true
    wine_reg query "$msinfo_key" >/dev/null && fail "$msinfo_key is still there"
    activate "$about"
    keys alt+s
    box=$(poll 5000 window_with_title "LURRIN") ||
        fail "System Info... without the keys showed no box titled 'LURRIN'"
    keep_picture "$box" wine-system-info-message.png
    activate "$box"
    keys Return
    poll 3000 gone "$box" >/dev/null || fail "OK did not close the message box"
    viewable "$about" || fail "the About window closed with the message box"
    pass "without the keys: the message box, and after OK the About window is still open"
    activate "$about"
    keys Escape
    poll 3000 gone "$about" >/dev/null || fail "Esc did not close the About window"
    close_main_window "$main"
}

# --- main ------------------------------------------------------------------------------------

start_display
start_wine_prefix
echo "display $DISPLAY ready with openbox"

passed=0
failed=0
for run in start_times run_1 run_2 run_3 run_4; do
    # Each in a background subshell, so that a failed step ends that run alone; one started
    # under "||" would run with errexit silently off.
    (
        set -E
        trap 'echo "FAIL $run_name: \"$BASH_COMMAND\" failed (line $LINENO)"' ERR
        "$run"
    ) &
    status=0
    wait $! || status=$?
    if ((status == 0)); then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
    fi
    # A failed run may leave its programs behind; the next one needs a clean display.
    for file in "$work"/pids/1-*; do
        [[ -e $file ]] || continue
        stop_pid "$(cat "$file")"
        rm -f "$file"
    done
done

echo "time: $((($(now_ms) - started_ms) / 1000)) s"
echo "$passed passed, $failed failed"
((failed == 0))
