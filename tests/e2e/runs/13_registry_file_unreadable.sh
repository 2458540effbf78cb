#!/usr/bin/env bash
# A copy of the program beside a registry file of mode 000 (the program runs as nobody when
# this runs as root, who may read any file): one line on standard error names the file with
# "Permission denied", System Info... shows the message, and the About window stays. The line
# is said once, though the About window is opened and System Info... clicked again; the file
# mended to another fault before a third About window, that fault is said, once.
# Usage: 13_registry_file_unreadable.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

# Before the third About window: readable, with a line regedit would skip, and so no PATH.
# shellcheck disable=SC2317 # called through expect_sysinfo_message
mend_to_another_fault() {
    (($1 == 3)) || return 0
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
        '[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shared Tools\MSINFO]' \
        "PATH=$(command -v true)" >"$registry"
    chmod 644 "$registry"
}

run() {
    local folder copy config registry lines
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
    expect_sysinfo_message "$copy/lurrin" "$config" 3 mend_to_another_fault
    program_runner=()
    lines=$(grep -F -- "$registry" "$program_log" | grep -c "[Pp]ermission denied" || true)
    ((lines == 1)) ||
        fail "expected one line saying that $registry may not be read, over two About" \
             "windows; got $lines: $(cat "$program_log")"
    lines=$(grep -c -F -- "$registry: line 4" "$program_log" || true)
    ((lines == 1)) ||
        fail "expected one line on the mended file's fault at line 4, got $lines:" \
             "$(cat "$program_log")"
    pass "stderr: $(cat "$program_log")"
}

e2e_main "$@"
