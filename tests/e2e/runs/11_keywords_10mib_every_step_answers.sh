#!/usr/bin/env bash
# 10 MiB of keywords through the whole sequence: paste, Generate, Copy, Clear, Generate again.
# After each step the program must answer again, and the clipboard holds the whole composed
# text after Copy and still at the end. The times are printed for reading; only a hang fails.
# Usage: 11_keywords_10mib_every_step_answers.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

# Does step $1 with the keys after it and prints how long until the program answered.
timed_step() {
    local step=$1 main=$2 ms
    shift 2
    keys "$@"
    ms=$(answer_time "$main") || fail "the program stopped answering after: $step"
    echo "    $step: answered after $ms ms"
}

run() {
    local config="$work/config" main keywords="$work/keywords"
    local expected="$work/expected" size=$((10 * 1048576))
    mkdir -p "$config"
    keywords_on_clipboard "$size" "$keywords" "$expected"
    start_program "$config"
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    activate "$main"
    echo "    from the keys until the program answered (half a second of it is the probing):"
    timed_step "paste 10 MiB into the keywords box" "$main" ctrl+v
    timed_step "Generate" "$main" alt+g
    # Alt+G has moved the focus to Generate; backwards come the keywords box and Copy To Clipboard.
    timed_step "Copy To Clipboard" "$main" shift+Tab shift+Tab space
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

e2e_main "$@"
