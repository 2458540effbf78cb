#!/usr/bin/env bash
# What a screen reader such as Orca finds over AT-SPI, with the program's accessibility on and
# a private session bus and accessibility bus of its own: the splash within its two seconds;
# every box of the main window named by its heading and labelled by it, its text read whole by
# attribute runs, the lines before and after, the selection and the caret; the information and
# About windows' trees; the output box's events for Generate, Clear, typing and Backspace,
# event by event as a stock QPlainTextEdit sends them, and the keywords box's for typing,
# Backspace, Delete, a paste, typing over a selection, undo and redo beside a stock QLineEdit's
# (tests/stock_output_box, found beside the binary's tests/ or named by LURRIN_STOCK_OUTPUT_BOX;
# without it that part is skipped).
# Usage: 16_accessibility_over_at_spi.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

run() {
    local config="$work/config" main info about stock stock_pid
    mkdir -p "$config"
    start_accessibility_buses
    start_program "$config"
    at_spi splash || fail "the splash over AT-SPI"

    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    activate "$main"
    at_spi main || fail "the main window over AT-SPI"

    info=$(open_information "$main")
    at_spi window "Meta Tags Information" || fail "the information window over AT-SPI"
    activate "$info"
    keys alt+e
    poll 3000 gone "$info" || fail "Alt+E did not close the information window"

    about=$(open_about "$main")
    at_spi window "About Lurrin" || fail "the About window over AT-SPI"
    activate "$about"
    keys Escape
    poll 3000 gone "$about" || fail "Esc did not close the About window"

    stock=${LURRIN_STOCK_OUTPUT_BOX:-$(dirname -- "$bin")/tests/stock_output_box}
    if [[ -x $stock ]]; then
        "$stock" "$work/stock-text" >"$work/stock.log" 2>&1 &
        stock_pid=$!
        remember_pid 2-stock "$stock_pid"
        poll 10000 any_window_titled "Stock output box" >/dev/null ||
            fail "the stock box's window did not open"
        at_spi events "$work/stock-text" || fail "the boxes' events over AT-SPI"
        stop_pid "$stock_pid"
        forget_pid 2-stock
    else
        echo "SKIP $run_name: no $stock, so the events are not compared with a stock box's"
    fi
    close_main_window "$main"
}

e2e_main "$@"
