#!/usr/bin/env bash
# The settings file is read-only for the user (the program runs as nobody when this runs as
# root, who may write any file): the main window still closes, the program ends with status 0,
# one line on standard error names LURRIN.conf with "Permission denied", and the file is left as
# it was.
# Usage: 07_unsaved_settings_file_read_only.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

run() {
    local config
    config=$(outside_folder /tmp/lurrin-e2e-readonly.XXXXXX)
    printf '[Settings]\nMainLeft=1\n' >"$config/LURRIN.conf"
    chmod 444 "$config/LURRIN.conf"
    chmod 755 "$config"
    run_unprivileged "$config"
    expect_unsaved_settings "$config" "[Pp]ermission denied"
    program_runner=()
    [[ $(cat "$config/LURRIN.conf") == $'[Settings]\nMainLeft=1' ]] ||
        fail "the read-only settings file was changed"
}

e2e_main "$@"
