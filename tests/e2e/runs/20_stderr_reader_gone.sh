#!/usr/bin/env bash
# Standard error is a pipe whose reader has gone, as when the terminal that started the program
# is closed: the line that closing writes there (the settings folder cannot be made) fails to
# be written, and the program still ends by itself with status 0, not by SIGPIPE.
# Usage: 20_stderr_reader_gone.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

run() {
    local main
    # Below a regular file no folder can be made, so closing has a line to say.
    : >"$work/file"
    env "XDG_CONFIG_HOME=$work/file/config" "XDG_DATA_HOME=$work/data" \
        "XDG_CACHE_HOME=$work/cache" "$bin" >"$work/lurrin.log" 2> >(exec true) &
    program_pid=$!
    remember_pid 1-lurrin "$program_pid"
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    close_main_window "$main"
    pass "closed with status 0 although its standard error has no reader"
}

e2e_main "$@"
