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
script_dir=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
# shellcheck source=tests/e2e/windows/wine_session.sh
source "$script_dir/wine_session.sh"

readonly main_title="Brisvel - Completely Free Software - Check Out www.ostwick.example"
readonly uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\LURRIN'
readonly settings_key='HKCU\Software\LURRIN\Settings'

run_name=installer
pass() { echo "PASS $run_name: $*"; }
fail() {
    echo "FAIL $run_name: $*"
    exit 1
}

start_display
start_wine_prefix
drive_c="$WINEPREFIX/drive_c"
folder="$drive_c/Program Files/LURRIN"

# Everything of LURRIN's on the Windows drive: files, folders and shortcuts.
lurrin_files() {
    find "$drive_c" -iname '*lurrin*' -not -path '*/windows/Temp/*' -not -path '*/temp/*' \
        2>/dev/null | sort
}
before=$(lurrin_files)
[[ -z $before ]] || fail "the fresh prefix already has LURRIN files: $before"

# --- install ----------------------------------------------------------------------------------
status=0
timeout 120 "$wine_loader" "$installer" /S </dev/null >"$work/install.log" 2>&1 || status=$?
((status == 0)) || fail "the silent install ended with status $status: $(cat "$work/install.log")"
for file in lurrin.exe Uninstall.exe LICENSE.txt; do
    [[ -f $folder/$file ]] || fail "no $file in C:\\Program Files\\LURRIN: $(ls -A "$folder" 2>&1)"
done
cmp -s "$folder/lurrin.exe" "$(dirname "$installer")/lurrin.exe" ||
    fail "the installed lurrin.exe is not the built one"
shortcut=$(lurrin_files | grep -i '/Start Menu/Programs/LURRIN/LURRIN\.lnk$' || true)
[[ -n $shortcut ]] || fail "no Start-menu entry LURRIN\\LURRIN.lnk; LURRIN's files: $(lurrin_files)"
pass "/S installed lurrin.exe, Uninstall.exe and LICENSE.txt into C:\\Program Files\\LURRIN," \
    "and the Start-menu entry ${shortcut#"$drive_c/"}"

listing=$(wine_reg query "$uninstall_key" /reg:64) || fail "no $uninstall_key under Apps"
value_of() { awk -v name="$1" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }' <<<"$listing"; }
[[ $(value_of DisplayName) == LURRIN ]] || fail "DisplayName is not LURRIN: $listing"
[[ $(value_of DisplayVersion) == "$version" ]] || fail "DisplayVersion is not $version: $listing"
[[ $(value_of Publisher) == "The Ostwick Team" ]] || fail "Publisher is wrong: $listing"
[[ $(value_of DisplayIcon) == 'C:\Program Files\LURRIN\lurrin.exe' ]] ||
    fail "DisplayIcon is not the installed program: $listing"
[[ $(value_of UninstallString) == '"C:\Program Files\LURRIN\Uninstall.exe"' ]] ||
    fail "UninstallString is not the uninstaller: $listing"
pass "registered under Apps: DisplayName, DisplayVersion $version, Publisher, DisplayIcon," \
    "UninstallString"

# --- the installed program ---------------------------------------------------------------------
start_windows_program "$work/lurrin.log" 'C:\Program Files\LURRIN\lurrin.exe'
main=$(poll 20000 window_with_title "$main_title") ||
    fail "the installed lurrin.exe showed no main window within 20 s: $(cat "$work/lurrin.log")"
# Active first: a window that has just appeared may not take the key yet.
activate "$main"
keys alt+F4
poll 10000 bash -c "! kill -0 $program_pid 2>/dev/null" >/dev/null ||
    fail "the installed program did not end after Alt+F4"
wine_reg query "$settings_key" >/dev/null || fail "closing the main window wrote no settings"
pass "the installed lurrin.exe showed its main window and, closed, saved its settings"

# --- uninstall --------------------------------------------------------------------------------
# The uninstaller runs a copy of itself from the temporary folder and returns at once.
"$wine_loader" 'C:\Program Files\LURRIN\Uninstall.exe' /S </dev/null >"$work/uninstall.log" 2>&1 ||
    fail "the silent uninstall failed to start: $(cat "$work/uninstall.log")"
poll 60000 bash -c "[ ! -e '$folder' ]" >/dev/null ||
    fail "C:\\Program Files\\LURRIN is still there a minute after Uninstall.exe /S:" \
        "$(ls -A "$folder")"
# Its copy may still be removing the rest.
nothing_left() { [[ -z $(lurrin_files) ]]; }
poll 30000 nothing_left >/dev/null || fail "the uninstall left files behind: $(lurrin_files)"
wine_reg query "$uninstall_key" /reg:32 >/dev/null && fail "the uninstall left $uninstall_key"
wine_reg query "$uninstall_key" /reg:64 >/dev/null && fail "the uninstall left $uninstall_key"
wine_reg query 'HKLM\Software\The Ostwick Team\LURRIN' >/dev/null &&
    fail "the uninstall left the installer's own key"
wine_reg query "$settings_key" >/dev/null || fail "the uninstall took the user's settings"
pass "/S uninstalled: no file, no shortcut, no uninstall key left; the user's settings stay"
echo "1 passed, 0 failed"
