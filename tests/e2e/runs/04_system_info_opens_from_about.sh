#!/usr/bin/env bash
# System Info... in the About window starts System Information through the registry file the
# program finds (beside it in a build tree, /etc/lurrin/machine.reg when installed); the About
# window stays, and System Information, the About window and the program close in turn.
# Usage: 04_system_info_opens_from_about.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

run() {
    local config="$work/config" main about sysinfo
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

e2e_main "$@"
