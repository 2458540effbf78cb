#!/usr/bin/env bash
# The disk is full (a full 16 KiB tmpfs, with room for an empty file but not for data): the main
# window still closes, the program ends with status 0, and one line on standard error names
# LURRIN.conf with "No space left". The old file stays whole; where there was none, no empty one
# appears, and no temporary file is left. With room for one small file, as much as a lock file
# takes, the settings are saved whole and the old file is never emptied. Skipped where no tmpfs
# can be mounted.
# Usage: 08_unsaved_settings_disk_full.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

run() {
    local disk="$work/disk" main
    mkdir -p "$disk"
    if ! mount -t tmpfs -o size=16k tmpfs "$disk" 2>/dev/null; then
        skip "no tmpfs can be mounted here"
    fi
    remember_mount "$disk"
    mkdir "$disk/config" "$disk/none"
    printf '[Settings]\nMainLeft=1\n' >"$disk/config/LURRIN.conf"
    head -c 1M /dev/zero >"$disk/fill" 2>/dev/null || true
    expect_unsaved_settings "$disk/config" "[Nn]o space left"
    [[ $(cat "$disk/config/LURRIN.conf") == $'[Settings]\nMainLeft=1' ]] ||
        fail "the old settings file was changed: $(head -c 200 "$disk/config/LURRIN.conf" | od -c)"
    expect_unsaved_settings "$disk/none" "[Nn]o space left"
    [[ -z $(ls -A "$disk/none") && $(ls -A "$disk/config") == LURRIN.conf ]] ||
        fail "files were left: $(ls -lA "$disk/none" "$disk/config")"
    pass "the old file is whole, and no other file is left"

    # One page free again: room for one small file.
    rm -r "$disk/none"
    truncate -s -4096 "$disk/fill"
    start_program "$disk/config"
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    close_main_window "$main"
    grep -q -E '^MainLeft=[0-9-]+$' "$disk/config/LURRIN.conf" ||
        fail "with room for a small file, LURRIN.conf holds: $(od -c "$disk/config/LURRIN.conf" | head)"
    [[ $(ls -A "$disk/config") == LURRIN.conf ]] || fail "files were left: $(ls -lA "$disk/config")"
    pass "with room for a small file the settings were saved: $(tr '\n' ' ' <"$disk/config/LURRIN.conf")"
    umount "$disk" && forget_mount
}

e2e_main "$@"
