#!/usr/bin/env bash
# Measures the layout in the fonts a Wine prefix really gives: the window test that holds every
# caption against its control (WindowFont.NoTextIsClippedByItsControlOrItsWindow, 8 to 14 pt),
# run through Windows' own platform plugin on a display instead of the offscreen one with the
# tests' font folder. Prints the test's report; its status is the test's.
#   layout_in_wine_fonts.sh mapped PATH_TO_LURRIN_EXE   the prefix of the Wine runs, with the
#                                                      font names mapped as README.md says
#   layout_in_wine_fonts.sh plain PATH_TO_LURRIN_EXE    a plain prefix: Wine's own fonts
# Not a CTest test: in a plain prefix captions are cut (see README.md), which is Wine's matter.
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
prefix_kind=${1:-}
shift || true
[[ $prefix_kind == mapped || $prefix_kind == plain ]] || {
    echo "usage: layout_in_wine_fonts.sh mapped|plain PATH_TO_LURRIN_EXE" >&2
    exit 2
}
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"
# shellcheck source=wine_lib.sh
source "$e2e_dir/windows/wine_lib.sh"

run() {
    local tests status=0
    start_wine_prefix
    if [[ $prefix_kind == plain ]]; then
        wine_reg delete 'HKCU\Software\Wine\Fonts\Replacements' /f >/dev/null ||
            fail "could not remove the font mappings"
    fi
    tests="$(dirname -- "$bin")/tests/appearance_tests.exe"
    [[ -f $tests ]] || fail "no $tests: build the preset windows"
    LURRIN_SYSTEM_FONTS=1 wine_run "$tests" \
        --gtest_filter='Points/WindowFont.NoTextIsClippedByItsControlOrItsWindow/*' \
        >"$work/layout.log" 2>&1 || status=$?
    tr -d '\r' <"$work/layout.log" | grep -E '^\[ *(OK|FAILED) *\] Points| is cut off | reaches out '
    ((status == 0)) || fail "captions are cut in the fonts of a $prefix_kind prefix"
    pass "every caption fits its control in the fonts of a $prefix_kind prefix"
}

e2e_main "$@"
