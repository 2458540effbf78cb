#!/usr/bin/env bash
# 1 MiB of keywords pasted, then Generate and Copy: the clipboard holds the whole composed
# text.
# Usage: 10_copy_1mib_pasted_keywords.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

run() {
    local config="$work/config" main keywords="$work/keywords"
    local expected="$work/expected"
    mkdir -p "$config"
    keywords_on_clipboard 1048576 "$keywords" "$expected"
    start_program "$config"
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    activate "$main"
    # Each step handled before the next keys: Copy To Clipboard is there only after Generate.
    keys ctrl+v
    answer_time "$main" >/dev/null || fail "the program stopped answering after the paste"
    keys alt+g
    answer_time "$main" >/dev/null || fail "the program stopped answering after Generate"
    # From Generate, which Alt+G focused, back past the keywords box to Copy To Clipboard.
    keys shift+Tab shift+Tab space
    if ! poll 20000 clipboard_is "$expected"; then
        fail "after pasting 1 MiB of keywords, Copy did not put the whole composed text" \
            "($(wc -c <"$expected") bytes) on the clipboard"
    fi
    pass "1 MiB of pasted keywords: the clipboard holds all $(wc -c <"$expected") bytes"
    close_main_window "$main"
}

e2e_main "$@"
