#!/usr/bin/env bash
# The splash shows no taskbar button and yet the window manager gives it the focus as it
# shows, as on Linux: Escape, pressed as soon as it has the focus, closes it at once, with
# nobody activating it. The Exit box: its close button
# greyed, Return answers No, Alt+Y ends the program with status 0, and nothing is written to
# the registry.
# Usage: 03_splash_key_exit_box.sh PATH_TO_LURRIN_EXE
# shellcheck source-path=SCRIPTDIR source=../../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../../e2e_lib.sh"
# shellcheck source=../wine_lib.sh
source "$e2e_dir/windows/wine_lib.sh"

readonly ws_ex_toolwindow=0x00000080 ws_ex_appwindow=0x00040000

# What the probe says of the window titled $1, with the bits of its extended style in extended.
probe_style() {
    probed=$(wine_run "$probe" style "$1" 2>&1 | tr -d '\r')
    [[ $probed =~ ^style=0x[0-9a-f]+\ exstyle=(0x[0-9a-f]+) ]] ||
        fail "no style of the window titled '$1': $probed"
    extended=$((BASH_REMATCH[1]))
}

# The splash as Windows and the window manager have it: held still (a stopped process keeps
# its windows, and its timer cannot end the splash meanwhile), since the probe takes a while.
splash_has_no_taskbar_button() {
    local splash state
    start_lurrin
    splash=$(poll 20000 splash_window) || fail "no splash window appeared within 20 s"
    kill -STOP "$program_pid"
    # Qt gives a window without a title of its own the program's name.
    probe_style lurrin
    state=$(xprop -id "$splash" _NET_WM_STATE 2>/dev/null)
    kill -CONT "$program_pid"
    [[ $probed == *' owned=1 '* ]] || fail "the splash has no owner: $probed"
    ((extended & (ws_ex_toolwindow | ws_ex_appwindow))) &&
        fail "the splash is a tool window, or asks for a taskbar button: $probed"
    [[ $state == *_NET_WM_STATE_SKIP_TASKBAR* ]] ||
        fail "Wine does not keep the splash off the taskbar: $state"
    pass "the splash is a pop-up owned by a hidden window, neither a tool window nor an" \
        "application window ($probed), and off the taskbar ($state)"
    close_main_window "$(poll 10000 window_with_title "$main_title")"
    # That closing saved the window's place, which the Exit box's Yes below must not do.
    wine_reg delete "$settings_key" /f >/dev/null || fail "could not remove $settings_key"
}

run() {
    local splash t_start t_key t_gone main box probe probed extended handle menu popup
    start_wine_prefix
    probe=$(test_program window_probe.exe)
    splash_has_no_taskbar_button

    # Wine tells each system menu it makes and each change of its items on its menu channel.
    t_start=$(now_ms)
    WINEDEBUG=-all,+menu start_lurrin
    splash=$(poll 20000 splash_window) || fail "no splash window appeared within 20 s"
    poll 3000 is_active "$splash" ||
        fail "the splash never became the active window of itself, so no key can reach it"
    t_key=$(now_ms)
    keys Escape
    poll 10000 gone "$splash" >/dev/null || fail "the splash did not close"
    t_gone=$(now_ms)
    # The splash was made after t_start, so its timer ends it no earlier than t_start + 2000.
    if ((t_key - t_start < 1000)); then
        ((t_gone - t_start < 2000)) ||
            fail "Escape at $((t_key - t_start)) ms did not close the splash; it closed only" \
                "at $((t_gone - t_start)) ms, by its timer"
        pass "the splash had the focus of itself; Escape closed it at once" \
            "($((t_gone - t_key)) ms after the key, $((t_gone - t_start)) ms after the start)"
    else
        echo "NOTE $run_name: the splash had the focus only $((t_key - t_start)) ms after the start," \
            "too late to tell the key from the timer; only checked that it closed"
    fi
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window after the key"

    activate "$main"
    keys alt+e
    box=$(poll 5000 window_with_title "Brisvel") || fail "Alt+E showed no box titled 'Brisvel'"
    keep_picture "$box" wine-exit-box.png
    # The close button follows the system menu's Close: greyed for this box, which a close
    # request does not answer. The window manager draws its own close button under Wine.
    probe_style Brisvel
    handle=${probed##*hwnd=}
    menu=$(sed -n "s/.*get_sys_menu hwnd $handle (handle \(0x[0-9a-f]*\)).*/\1/p" "$program_log")
    [[ -n $menu ]] || fail "Wine made no system menu for the Exit box ($probed)"
    popup=$(sed -n "s/.*get_sys_menu handle=$menu (hPopup \(0x[0-9a-f]*\)).*/\1/p" "$program_log")
    [[ $(grep -F "NtUserEnableMenuItem ($popup, f060," "$program_log" | tail -n 1 | tr -d '\r') == \
        *'f060, 0001)' ]] || fail "the Exit box's Close (SC_CLOSE) is not greyed in its system menu"
    pass "the Exit box's close button is greyed: its system menu's Close is"
    # No is the default button.
    keys Return
    poll 3000 gone "$box" >/dev/null || fail "Return did not answer the Exit box"
    running "$program_pid" || fail "Return (the default, No) ended the program"

    activate "$main"
    keys alt+e
    poll 5000 window_with_title "Brisvel" >/dev/null ||
        fail "the second Alt+E showed no box: Return (the default, No) ended the program?"
    pass "Alt+E asks in a box titled 'Brisvel'; Return answers No"
    keys alt+y
    await_exit 10000
    ((exit_status == 0)) || fail "the program ended with status $exit_status after Yes"
    wine_reg query "$settings_key" >/dev/null && fail "Exit, Yes wrote $settings_key"
    pass "Yes ended the program with status 0 and wrote no settings"
}

e2e_main "$@"
