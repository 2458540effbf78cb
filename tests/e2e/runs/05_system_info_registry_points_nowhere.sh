#!/usr/bin/env bash
# A copy of the program beside a registry file that points at no program: System Info... shows
# the message box, and after OK the About window is still open.
# Usage: 05_system_info_registry_points_nowhere.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

run() {
    local config="$work/config" copy="$work/program"
    mkdir -p "$config" "$copy"
    cp "$bin" "$copy/lurrin"
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
        '[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO]' \
        '"PATH"="/nonexistent/lurrin-test/msinfo32"' '' \
        '[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools Location]' \
        '"MSINFO"="/nonexistent/lurrin-test"' >"$copy/machine.reg"
    expect_sysinfo_message "$copy/lurrin" "$config"
}

e2e_main "$@"
