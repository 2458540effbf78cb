#!/usr/bin/env bash
# Measures the layout in the fonts a Wine prefix really gives (captions_fit_in_prefix_fonts in
# wine_lib.sh). Prints the test's report; its status is the test's.
#   layout_in_wine_fonts.sh mapped PATH_TO_LURRIN_EXE   the prefix of the Wine runs, with the
#                                                      font names mapped as docs/windows.md says
#                                                      (also the run 09, a CTest test)
#   layout_in_wine_fonts.sh plain PATH_TO_LURRIN_EXE    a plain prefix: Wine's own fonts
# The plain prefix is a tool, not a test: its serif fallback cuts captions, which is Wine's
# matter, as Windows has Arial and Verdana.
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
    start_wine_prefix
    if [[ $prefix_kind == plain ]]; then
        wine_reg delete 'HKCU\Software\Wine\Fonts\Replacements' /f >/dev/null ||
            fail "could not remove the font mappings"
    fi
    captions_fit_in_prefix_fonts "$prefix_kind"
}

e2e_main "$@"
