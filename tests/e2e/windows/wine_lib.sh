# shellcheck shell=bash
# Sourced by the end-to-end runs under Wine in runs/, after ../e2e_lib.sh, whose display,
# time limit, clean-up and window helpers they share: a Wine prefix of the run's own with the
# fonts the windows ask for, Windows programs started under Wine, and Wine's registry.
# Usage of a run: NN_name.sh PATH_TO_LURRIN_EXE (the test programs are in tests/ beside it).

wine_loader=
for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)"; do
    if [[ -n $candidate && -x $candidate ]]; then
        wine_loader=$candidate
        break
    fi
done
if [[ -z $wine_loader ]] || ! command -v wineserver >/dev/null; then
    # shellcheck disable=SC2154 # e2e_lib.sh, sourced first, names the run
    echo "FAIL $run_name: no Wine found (install: wine wine64)"
    exit 1
fi
# shellcheck disable=SC2034 # for the runs that source this file
readonly settings_key='HKCU\Software\LURRIN\Settings'

wine_run() { "$wine_loader" "$@" </dev/null; }
# Windows' registry tool; its lines end in CR LF.
wine_reg() { wine_run reg "$@" 2>/dev/null | tr -d '\r'; }

# A prefix of the run's own in the work folder. The clean-up stops what the run recorded,
# the programs first and the display last; in between it stops a watcher that then ends every
# program of the prefix with wineserver -k: Wine's own (explorer, services) outlive the server
# otherwise, orphaned.
start_wine_prefix() {
    local started=$SECONDS font
    # shellcheck disable=SC2154 # e2e_lib.sh's work folder, made by the time a run gets here
    export WINEPREFIX="$work/prefix" WINEDEBUG=-all
    # No Mono or Gecko: nothing here needs them, and Wine would try to install them. No menu
    # builder either: it would copy the Start-menu entries into the Linux user's own menus.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    # English, whatever the caller's locale: the dates and times in the status bar.
    export LC_ALL=C.UTF-8
    # Liberation Sans 2 (fonts-liberation2): the older 1.07 of fonts-liberation loses its
    # capital I at 11 px in Wine's rasteriser, and the two at once mix their glyphs, so Wine's
    # fontconfig leaves the older one out.
    [[ -d /usr/share/fonts/truetype/liberation2 ]] ||
        fail "Liberation Sans 2 is missing (install: fonts-liberation2)"
    cat >"$work/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont>
    <rejectfont><glob>/usr/share/fonts/truetype/liberation/*</glob></rejectfont>
  </selectfont>
</fontconfig>
CONF
    export FONTCONFIG_FILE="$work/fonts.conf"
    mkdir -p "$WINEPREFIX"
    # Started by hand, so that its output is not a pipe that some caller waits on.
    wineserver -p </dev/null >/dev/null 2>&1
    (
        trap 'wineserver -k; exit 0' TERM
        while :; do sleep 0.2; done
    ) </dev/null >/dev/null 2>&1 &
    remember_pid 7-wineserver $!
    wine_run wineboot -i >"$work/wineboot.log" 2>&1 ||
        fail "Wine could not set up its prefix: $(tail -n 5 "$work/wineboot.log")"
    # The windows ask for Arial, Verdana and Arial Black, which Wine has not: the faces that
    # fontconfig gives the Linux run for the same names, Liberation Sans being Arial's metric
    # twin.
    for font in "Arial=Liberation Sans" "Verdana=DejaVu Sans" "Arial Black=DejaVu Sans"; do
        wine_reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${font%%=*}" \
            /d "${font#*=}" /f >/dev/null
    done
    echo "    Wine prefix ready in $((SECONDS - started)) s ($("$wine_loader" --version))"
}

# Starts a Windows program, a Linux path or a Windows one, with arguments, as start_program
# starts lurrin: Wine runs it as one Linux process, program_pid, whose windows are its own.
start_windows_program() {
    program_log="$work/program.log"
    "$wine_loader" "$@" </dev/null >"$program_log" 2>&1 &
    program_pid=$!
    remember_pid 1-lurrin "$program_pid"
}
# shellcheck disable=SC2154 # the program's path, which e2e_lib.sh reads from the arguments
start_lurrin() { start_windows_program "$bin"; }

# The splash: Wine gives it no splash type, so it is lurrin.exe's window without a frame.
splash_window() {
    local id
    for id in $(visible_windows); do
        # shellcheck disable=SC2154 # e2e_lib.sh's
        if frameless "$id" && [[ $(window_name "$id") != "$main_title" ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# A test program built beside lurrin.exe, in tests/.
test_program() {
    local path
    path="$(dirname -- "$bin")/tests/$1"
    [[ -f $path ]] || fail "no $path: build the preset windows"
    echo "$path"
}

# The Windows clipboard as Windows programs read it, byte for byte: Wine makes its CR LF an LF
# on the way to X11, so xclip cannot tell them.
windows_clipboard_is() {
    wine_run "$(test_program clipboard_dump.exe)" >"$work/clipboard.win" 2>/dev/null || return 1
    cmp -s "$work/clipboard.win" "$1"
}

# The clipboard holds file $1, which has CR LF line breaks: so for Windows programs, and with
# LF for X11's.
expect_clipboard() {
    local expected=$1 what=$2
    tr -d '\r' <"$expected" >"$expected.lf"
    if ! poll 5000 windows_clipboard_is "$expected" >/dev/null; then
        echo "    expected (od -c):"
        od -c "$expected" | sed 's/^/      /'
        echo "    Windows clipboard (od -c):"
        od -c "$work/clipboard.win" 2>/dev/null | sed 's/^/      /'
        fail "the Windows clipboard does not hold $what"
    fi
    if ! poll 5000 clipboard_is "$expected.lf" >/dev/null; then
        show_difference "$expected.lf"
        fail "the X11 clipboard does not hold $what with LF line breaks"
    fi
}

# With LURRIN_WINE_SCREENSHOTS=FOLDER, a picture of window $1 with its frame as FOLDER/$2.
keep_picture() {
    local folder=${LURRIN_WINE_SCREENSHOTS:-} frame left top width height
    [[ -n $folder ]] || return 0
    mkdir -p "$folder"
    frame=$(outer_frame "$1") || fail "could not read the frame of window $1"
    read -r left top width height <<<"$frame"
    import -window root -crop "${width}x${height}+${left}+${top}" +repage "$folder/$2" ||
        fail "could not take a picture of window $1"
}

# The window test that holds every caption against its control (8 to 14 pt), run through
# Windows' own platform plugin in the fonts of the prefix started (LURRIN_SYSTEM_FONTS), not
# the offscreen plugin with the tests' font folder. Prints the test's report; fails the run
# with $1 (what kind of prefix) where a caption is cut.
captions_fit_in_prefix_fonts() {
    local tests status=0
    tests=$(test_program appearance_tests.exe)
    LURRIN_SYSTEM_FONTS=1 wine_run "$tests" \
        --gtest_filter='Points/WindowFont.NoTextIsClippedByItsControlOrItsWindow/*' \
        >"$work/layout.log" 2>&1 || status=$?
    tr -d '\r' <"$work/layout.log" | grep -E '^\[ *(OK|FAILED) *\] Points| is cut off | reaches out '
    ((status == 0)) || fail "captions are cut in the fonts of a $1 prefix"
    pass "every caption fits its control in the fonts of a $1 prefix"
}
