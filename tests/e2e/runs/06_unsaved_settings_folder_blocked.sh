#!/usr/bin/env bash
# The settings folder cannot be created (a regular file stands in its path): the main window
# still closes, the program ends with status 0, and one line on standard error names LURRIN.conf
# and says why.
# Usage: 06_unsaved_settings_folder_blocked.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

run() {
    # Below a regular file no folder can be made, not even by root.
    : >"$work/file"
    expect_unsaved_settings "$work/file/config" "folder cannot be created"
}

e2e_main "$@"
