#!/usr/bin/env bash
# The Windows installer under Wine, as a user runs it: a silent install into Program Files with
# a Start-menu entry and an entry under Apps, with the folder and the size; the installed
# lurrin.exe starts and shows its main window; a silent uninstall leaves nothing behind but the
# user's settings. Then the installer's pages, walked through with the keyboard, the finish
# page's "Run LURRIN" box ticked, which starts the program. With LURRIN_WINE_SCREENSHOTS=FOLDER,
# a picture of each page in FOLDER.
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
# shellcheck source=SCRIPTDIR/wine_lib.sh
source "$e2e_dir/windows/wine_lib.sh"

drive_c=""
listing=""
probe=""
readonly uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\LURRIN'

# Everything of LURRIN's on the Windows drive of the prefix: files, folders and shortcuts.
lurrin_files() {
    find "$drive_c" -iname '*lurrin*' -not -path '*/windows/Temp/*' -not -path '*/temp/*' \
        2>/dev/null | sort
}
# shellcheck disable=SC2317 # called by name, through poll
nothing_left() { [[ -z $(lurrin_files) ]]; }
# Value $1 of the uninstall key as listed in $listing.
value_of() {
    awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' <<<"$listing"
}

run() {
    start_wine_prefix
    drive_c="$WINEPREFIX/drive_c"
    probe="$(dirname "$installer")/tests/window_probe.exe"
    [[ -f $probe ]] || fail "no $probe: build the preset windows"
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
    [[ $(value_of InstallLocation) == 'C:\Program Files\LURRIN' ]] ||
        fail "InstallLocation is not the installed folder: $listing"
    # In KiB: the installed files' bytes, each of them rounded down.
    local estimated expected=0 size
    estimated=$(value_of EstimatedSize)
    [[ $estimated == 0x* ]] || fail "EstimatedSize is not a DWORD: $listing"
    for file in "$folder"/*; do
        size=$(stat -c %s "$file")
        expected=$((expected + size / 1024))
    done
    ((estimated > 0 && estimated >= expected - 8 && estimated <= expected + 8)) ||
        fail "EstimatedSize is $((estimated)) KiB; the installed files hold $expected KiB"
    pass "registered under Apps: DisplayName, DisplayVersion $version, Publisher, DisplayIcon," \
        "UninstallString, InstallLocation, EstimatedSize $((estimated)) KiB"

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

    walk_the_pages
}

# The visible controls' texts of X window $1, a line each, a ticked box's with "[x] ". The
# installer's title names the page, so it is read each time.
controls_of() {
    local title
    title=$(window_name "$1")
    [[ -n $title ]] || return 1
    wine_run "$probe" controls "$title" 2>/dev/null | tr -d '\r'
}
# shellcheck disable=SC2317 # called by name, through poll
page_shows() {
    local controls
    controls=$(controls_of "$1") && grep -qF -- "$2" <<<"$controls"
}
# shellcheck disable=SC2317 # called by name, through poll
installer_window() {
    local id
    for id in $(visible_windows); do
        [[ $(window_name "$id") == *Setup* ]] && echo "$id" && return 0
    done
    return 1
}

# Each page in turn, with Return on its default button, and the program that the finish page's
# box starts.
walk_the_pages() {
    local window page marker number=1 controls
    start_windows_program "$installer"
    window=$(poll 20000 installer_window) || fail "the installer showed no window within 20 s"
    activate "$window"
    for page in "welcome:Welcome to" "licence:License Agreement" \
        "folder:Choose Install Location" "start-menu:Choose Start Menu Folder" \
        "finish:Completing"; do
        marker=${page#*:}
        poll 60000 page_shows "$window" "$marker" >/dev/null ||
            fail "the installer's ${page%%:*} page did not show ('$marker'):" \
                "$(controls_of "$window" | tr '\n' '|')"
        keep_picture "$window" "installer-$number-${page%%:*}.png"
        number=$((number + 1))
        [[ ${page%%:*} == finish ]] && break
        keys Return
        # The progress page passes by itself once the files are in: a picture of it only if it
        # is caught while it shows.
        if [[ ${page%%:*} == start-menu && -n ${LURRIN_WINE_SCREENSHOTS:-} ]] &&
            poll 10000 page_shows "$window" "Please wait while" >/dev/null; then
            keep_picture "$window" "installer-$number-progress.png"
            number=$((number + 1))
        fi
    done
    controls=$(controls_of "$window")
    grep -qxF '[x] &Run LURRIN' <<<"$controls" ||
        fail "the finish page has no ticked 'Run LURRIN' box: $(tr '\n' '|' <<<"$controls")"
    pass "the installer's pages: welcome, licence, folder, Start menu, finish with a ticked" \
        "'Run LURRIN' box"
    keys Return
    # A process of its own, which the clean-up's wineserver -k ends.
    poll 20000 any_window_titled "$main_title" >/dev/null ||
        fail "Finish with 'Run LURRIN' ticked started no main window within 20 s"
    pass "Finish with 'Run LURRIN' ticked started the installed program"
}

e2e_session wineserver
