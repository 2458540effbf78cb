#!/usr/bin/env bash
# A copy of the program beside a registry file of mode 000 (the program runs as nobody when
# this runs as root, who may read any file): one line on standard error names the file with
# "Permission denied", System Info... shows the message, and the About window stays.
# Usage: 13_registry_file_unreadable.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

run() {
    local folder copy config registry
    folder=$(outside_folder /tmp/lurrin-e2e-unreadable.XXXXXX)
    copy="$folder/program" config="$folder/config" registry="$folder/program/machine.reg"
    mkdir -p "$copy" "$config"
    cp "$bin" "$copy/lurrin"
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
        '[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO]' \
        "\"PATH\"=\"$(command -v true)\"" >"$registry"
    chmod 000 "$registry"
    chmod 755 "$folder" "$copy"
    run_unprivileged "$config"
    expect_sysinfo_message "$copy/lurrin" "$config"
    program_runner=()
    grep -F -- "$registry" "$program_log" | grep -q "[Pp]ermission denied" ||
        fail "no line on standard error says that $registry may not be read"
    pass "stderr: $(grep -F -- "$registry" "$program_log")"
}

e2e_main "$@"
