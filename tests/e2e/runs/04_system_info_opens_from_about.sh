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
    sysinfo=$(open_system_information "$about")
    pass "Alt+S in the About window opened System Information; the About window stays"

    close_system_information_about_and_main "$sysinfo" "$about" "$main"
    pass "System Information, the About window and the program closed in turn"
}

e2e_main "$@"
