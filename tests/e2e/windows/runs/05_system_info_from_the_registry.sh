#!/usr/bin/env bash
# System Info... with HKLM\SOFTWARE\Microsoft\Shared Tools\MSINFO PATH naming a program Wine
# has (Notepad): its window opens and the About window stays. With that key and Shared Tools
# Location removed: the message box, and after OK the About window stays.
# Usage: 05_system_info_from_the_registry.sh PATH_TO_LURRIN_EXE
# shellcheck source-path=SCRIPTDIR source=../../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../../e2e_lib.sh"
# shellcheck source=../wine_lib.sh
source "$e2e_dir/windows/wine_lib.sh"

readonly msinfo_key='HKLM\SOFTWARE\Microsoft\Shared Tools\MSINFO'
readonly location_key='HKLM\SOFTWARE\Microsoft\Shared Tools Location'

run() {
    local main about sysinfo box program='C:\windows\system32\notepad.exe'
    start_wine_prefix
    wine_reg add "$msinfo_key" /v PATH /d "$program" /f >/dev/null ||
        fail "could not set $msinfo_key PATH"
    start_lurrin
    main=$(poll 20000 window_with_title "$main_title") || fail "no main window within 20 s"
    about=$(open_about "$main")
    activate "$about"
    keys alt+s
    sysinfo=$(poll 15000 any_window_titled "Untitled - Notepad") ||
        fail "System Info... with PATH=$program opened no Notepad window"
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

e2e_main "$@"
