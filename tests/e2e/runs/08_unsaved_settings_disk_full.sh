#!/usr/bin/env bash
# The disk is full (a full 16 KiB tmpfs): the main window still closes, the program ends with
# status 0, and one line on standard error names LURRIN.conf with "No space left". Skipped where
# no tmpfs can be mounted.
# Usage: 08_unsaved_settings_disk_full.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

run() {
    local disk="$work/disk"
    mkdir -p "$disk"
    if ! mount -t tmpfs -o size=16k tmpfs "$disk" 2>/dev/null; then
        skip "no tmpfs can be mounted here"
    fi
    remember_mount "$disk"
    mkdir "$disk/config"
    head -c 1M /dev/zero >"$disk/fill" 2>/dev/null || true
    expect_unsaved_settings "$disk/config" "[Nn]o space left"
    umount "$disk" && forget_mount
}

e2e_main "$@"
