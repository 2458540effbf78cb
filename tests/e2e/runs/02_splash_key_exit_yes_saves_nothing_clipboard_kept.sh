#!/usr/bin/env bash
# Escape closes the splash at once. Generate and Copy put the escaped tags on the clipboard.
# Alt+E asks in a modal box whose default, No, keeps the program running; Exit then Yes ends it
# with status 0 and writes no settings; a clipboard manager (parcellite) still holds the tags
# after the program has gone.
# Usage: 02_splash_key_exit_yes_saves_nothing_clipboard_kept.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

readonly exit_box_title="Brisvel"

# Whether the clipboard manager has begun watching the clipboard: it reads what an owner offers
# and, when that owner goes away, takes the clipboard and offers the same.
manager_watches() {
    local probe="$work/probe" owner
    printf 'probe %s' "$$" >"$probe"
    timeout 60 xclip -selection clipboard -i -quiet -verbose <"$probe" >"$work/probe.log" 2>&1 &
    owner=$!
    # xclip numbers the request it waits for: number 2 means it has served one.
    poll 30000 grep -q 'request number 2' "$work/probe.log" || return 1
    kill "$owner" 2>/dev/null
    wait "$owner" 2>/dev/null || true
    poll 10000 clipboard_is "$probe"
}

run() {
    local config="$work/config" expected t0 splash t_key main t_main box

    expected="$work/expected"
    printf '%s\r\n%s\r\n%s' \
        '<meta name="title" content="">' \
        '<meta name="description" content="">' \
        '<meta name="keywords" content="dog &amp; bone &gt; &quot;cat&quot;">' >"$expected"

    "${helper_env[@]}" parcellite -n >"$work/parcellite.log" 2>&1 &
    local manager_pid=$!
    remember_pid 2-parcellite "$manager_pid"
    poll 10000 has_windows "$manager_pid" ||
        fail "parcellite did not start within 10 s: $(cat "$work/parcellite.log")"
    manager_watches ||
        fail "parcellite did not take the clipboard back from an owner that went away"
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
    # Alt+G has moved the focus to Generate; backwards come the keywords box and Copy To Clipboard.
    keys shift+Tab shift+Tab space
    if ! poll 3000 clipboard_is "$expected"; then
        show_difference "$expected"
        fail "the clipboard does not hold the tags"
    fi
    pass "Alt+G, Shift+Tab to Copy, Space: clipboard holds the exact tags"
    # The manager can keep only what it has read, and it notes each text it reads in its history;
    # an exit before that would lose the tags with any program, so the exit waits for it.
    poll 10000 grep -aqF 'dog &amp; bone &gt; &quot;cat&quot;' \
        "$work/helpers/data/parcellite/history" ||
        fail "parcellite never read the copied tags from the program"

    keys alt+e
    box=$(poll 5000 window_with_title "$exit_box_title") ||
        fail "Alt+E showed no window titled '$exit_box_title'"
    property_has "$box" _NET_WM_STATE _NET_WM_STATE_MODAL ||
        fail "the exit message box is not modal: $(xprop -id "$box" _NET_WM_STATE)"
    # No is the default button: Return must leave the program running.
    keys Return
    poll 3000 gone "$box" ||
        fail "Return did not answer the exit message box"
    # Had the answer ended the program, it would have ended before it handles the keys after it.
    if ! answer_time "$main" >/dev/null || ! running "$program_pid"; then
        fail "Return (the default, No) ended the program"
    fi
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

e2e_main "$@"
