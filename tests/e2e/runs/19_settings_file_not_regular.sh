#!/usr/bin/env bash
# LURRIN.conf is a FIFO, then a symbolic link to a character device (made here with mknod, a
# copy of /dev/zero's numbers): the main window still closes at once, the program ends with
# status 0, one line on standard error names LURRIN.conf and says what it is, and the FIFO and
# the device are left as they were, neither opened for reading nor replaced. The device is
# skipped where no node can be made.
# Usage: 19_settings_file_not_regular.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

run() {
    mkdir -p "$work/fifo"
    mkfifo "$work/fifo/LURRIN.conf"
    expect_unsaved_settings "$work/fifo" "a FIFO, not a regular file"
    [[ -p $work/fifo/LURRIN.conf ]] || fail "the FIFO was replaced"

    mkdir -p "$work/device"
    if ! mknod "$work/zero" c 1 5 2>/dev/null; then
        skip "no device node can be made here"
    fi
    ln -s "$work/zero" "$work/device/LURRIN.conf"
    expect_unsaved_settings "$work/device" "link to $work/zero, a character device"
    [[ -L $work/device/LURRIN.conf && -c $work/zero ]] || fail "the link or the device was replaced"
    [[ $(stat -c %t,%T "$work/zero") == 1,5 ]] || fail "the device node changed"
    pass "the FIFO and the device are as they were"
}

e2e_main "$@"
