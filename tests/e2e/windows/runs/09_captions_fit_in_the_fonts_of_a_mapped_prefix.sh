#!/usr/bin/env bash
# Every caption fits its control, 8 to 14 pt, in the faces that Wine gives the windows' font
# names in a prefix set up as docs/windows.md tells a Wine user: Liberation Sans and DejaVu Sans,
# drawn and measured by Windows' own font engine, which rounds advances to whole pixels.
# Usage: 09_captions_fit_in_the_fonts_of_a_mapped_prefix.sh PATH_TO_LURRIN_EXE
# shellcheck source-path=SCRIPTDIR source=../../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../../e2e_lib.sh"
# shellcheck source=../wine_lib.sh
source "$e2e_dir/windows/wine_lib.sh"

run() {
    start_wine_prefix
    captions_fit_in_prefix_fonts mapped
}

e2e_main "$@"
