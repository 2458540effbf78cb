#!/usr/bin/env bash
# The Windows installer under Wine, as a user runs it: a silent install into Program Files with
# a Start-menu entry and an entry under Apps; the installed lurrin.exe starts and shows its main
# window; a silent uninstall leaves nothing behind but the user's settings.
# Usage: test_installer.sh lurrin-VERSION-win64.exe VERSION
set -euo pipefail

installer=${1:-}
version=${2:-}
if [[ -z $installer || ! -f $installer || -z $version ]]; then
    echo "FAIL: usage: $0 INSTALLER_EXE VERSION"
    exit 1
fi
installer=$(realpath -- "$installer")
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"
# shellcheck source=wine_lib.sh
source "$e2e_dir/windows/wine_lib.sh"

drive_c=""
listing=""
readonly uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\LURRIN'

# Everything of LURRIN's on the Windows drive of the prefix: files, folders and shortcuts.
lurrin_files() {
    find "$drive_c" -iname '*lurrin*' -not -path '*/windows/Temp/*' -not -path '*/temp/*' \
        2>/dev/null | sort
}
nothing_left() { [[ -z $(lurrin_files) ]]; }
# Value $1 of the uninstall key as listed in $listing.
value_of() {
    awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' <<<"$listing"
}

run() {
    start_wine_prefix
    drive_c="$WINEPREFIX/drive_c"
    local folder="$drive_c/Program Files/LURRIN" before status=0 shortcut main file
    before=$(lurrin_files)
    [[ -z $before ]] || fail "the fresh prefix already has LURRIN files: $before"

    # The install.
    timeout 120 "$wine_loader" "$installer" /S </dev/null >"$work/install.log" 2>&1 || status=$?
    ((status == 0)) ||
        fail "the silent install ended with status $status: $(cat "$work/install.log")"
    for file in lurrin.exe Uninstall.exe LICENSE.txt; do
        [[ -f $folder/$file ]] ||
            fail "no $file in C:\\Program Files\\LURRIN: $(ls -A "$folder" 2>&1)"
    done
    cmp -s "$folder/lurrin.exe" "$(dirname "$installer")/lurrin.exe" ||
        fail "the installed lurrin.exe is not the built one"
    shortcut=$(lurrin_files | grep -i '/Start Menu/Programs/LURRIN/LURRIN\.lnk$' || true)
    [[ -n $shortcut ]] ||
        fail "no Start-menu entry LURRIN\\LURRIN.lnk; LURRIN's files: $(lurrin_files)"
    pass "/S installed lurrin.exe, Uninstall.exe and LICENSE.txt into C:\\Program Files\\LURRIN," \
        "and the Start-menu entry ${shortcut#"$drive_c/"}"

    listing=$(wine_reg query "$uninstall_key" /reg:64) || fail "no $uninstall_key under Apps"
    [[ $(value_of DisplayName) == LURRIN ]] || fail "DisplayName is not LURRIN: $listing"
    [[ $(value_of DisplayVersion) == "$version" ]] ||
        fail "DisplayVersion is not $version: $listing"
    [[ $(value_of Publisher) == "The Ostwick Team" ]] || fail "Publisher is wrong: $listing"
    [[ $(value_of DisplayIcon) == 'C:\Program Files\LURRIN\lurrin.exe' ]] ||
        fail "DisplayIcon is not the installed program: $listing"
    [[ $(value_of UninstallString) == '"C:\Program Files\LURRIN\Uninstall.exe"' ]] ||
        fail "UninstallString is not the uninstaller: $listing"
    pass "registered under Apps: DisplayName, DisplayVersion $version, Publisher, DisplayIcon," \
        "UninstallString"

    # The installed program.
    start_windows_program 'C:\Program Files\LURRIN\lurrin.exe'
    main=$(poll 20000 window_with_title "$main_title") ||
        fail "the installed lurrin.exe showed no main window within 20 s"
    close_main_window "$main"
    wine_reg query "$settings_key" >/dev/null || fail "closing the main window wrote no settings"
    pass "the installed lurrin.exe showed its main window and, closed, saved its settings"

    # The uninstall. The uninstaller runs a copy of itself from the temporary folder and
    # returns at once; that copy removes the rest.
    wine_run 'C:\Program Files\LURRIN\Uninstall.exe' /S >"$work/uninstall.log" 2>&1 ||
        fail "the silent uninstall failed to start: $(cat "$work/uninstall.log")"
    poll 60000 nothing_left >/dev/null || fail "the uninstall left files behind: $(lurrin_files)"
    wine_reg query "$uninstall_key" /reg:32 >/dev/null && fail "the uninstall left $uninstall_key"
    wine_reg query "$uninstall_key" /reg:64 >/dev/null && fail "the uninstall left $uninstall_key"
    wine_reg query 'HKLM\Software\The Ostwick Team\LURRIN' >/dev/null &&
        fail "the uninstall left the installer's own key"
    wine_reg query "$settings_key" >/dev/null || fail "the uninstall took the user's settings"
    pass "/S uninstalled: no file, no shortcut, no uninstall key left; the user's settings stay"
}

e2e_session wineserver
