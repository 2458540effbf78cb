#!/usr/bin/env bash
# lurrin.exe as Windows reads it: the manifest embedded as resource 1 of RT_MANIFEST, which
# Wine's loader reads as the program starts (the running program is per-monitor DPI aware),
# the PE header's oldest Windows 8.1, and a main window whose frame cannot be resized.
# Usage: 07_fixed_frame_manifest_and_dpi_awareness.sh PATH_TO_LURRIN_EXE
# shellcheck source-path=SCRIPTDIR source=../../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../../e2e_lib.sh"
# shellcheck source=../wine_lib.sh
source "$e2e_dir/windows/wine_lib.sh"

readonly ws_thickframe=0x00040000 ws_maximizebox=0x00010000

size_of() { xdotool getwindowgeometry "$1" 2>/dev/null | awk '/Geometry:/ {print $2}'; }
# shellcheck disable=SC2317 # called by name, through poll
size_differs() { [[ $(size_of "$1") != "$2" ]]; }

run() {
    local probe manifest headers main style awareness hints before
    start_wine_prefix
    probe=$(test_program window_probe.exe)

    manifest="$work/lurrin.manifest"
    wine_run "$probe" manifest "$(wine_run winepath -w "$bin" 2>/dev/null | tr -d '\r')" \
        >"$manifest" 2>"$work/probe.log" || fail "no RT_MANIFEST 1 in lurrin.exe: $(cat "$work/probe.log")"
    python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' "$manifest" ||
        fail "the embedded manifest is not well-formed XML: $(cat "$manifest")"
    local expected
    for expected in 'name="Ostwick.Lurrin"' 'name="Microsoft.Windows.Common-Controls"' \
        'version="6.0.0.0"' '{1f676c76-80e1-4239-95bb-83d0f6d0da78}' \
        '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' '>PerMonitorV2, PerMonitor<' '>true/pm<'; do
        grep -qF -- "$expected" "$manifest" ||
            fail "the embedded manifest lacks $expected: $(cat "$manifest")"
    done
    pass "lurrin.exe holds its manifest: its identity, Windows 8.1 to 11, per-monitor DPI" \
        "awareness and the common controls of version 6"

    headers=$(x86_64-w64-mingw32-objdump -p "$bin")
    { grep -Eq '^MajorSubsystemVersion[[:space:]]+6$' <<<"$headers" &&
        grep -Eq '^MinorSubsystemVersion[[:space:]]+3$' <<<"$headers"; } ||
        fail "the PE header does not name Windows 8.1 (6.3): $(grep -i version <<<"$headers")"
    pass "the PE header's subsystem version is 6.3, Windows 8.1"

    # Wine's loader tells what it reads of a program's manifest on its activation-context
    # channel: the identity, the DPI setting and the common controls it then loads.
    WINEDEBUG=-all,+actctx start_lurrin
    main=$(poll 20000 window_with_title "$main_title") || fail "no main window within 20 s"
    for expected in 'parse_assembly_identity_elem name=L"Ostwick.Lurrin"' \
        'parse_settings_elem got L"dpiAwareness" L"PerMonitorV2, PerMonitor"' \
        'loading manifest file L"\\??\\C:\\windows\\winsxs\\manifests\\amd64_microsoft.windows.common-controls_6595b64144ccf1df_6.0.'; do
        grep -qF -- "$expected" "$program_log" ||
            fail "Wine's loader did not read '$expected' from the manifest as the program started"
    done
    pass "as lurrin.exe started, Wine's loader read its manifest and took the common controls 6"
    awareness=$(wine_run "$probe" dpi "$main_title" 2>&1 | tr -d '\r')
    [[ $awareness == 'awareness=2 '* ]] ||
        fail "the main window is not per-monitor DPI aware: $awareness"
    pass "the running program is per-monitor DPI aware ($awareness)"

    style=$(wine_run "$probe" style "$main_title" 2>&1 | tr -d '\r')
    [[ $style =~ ^style=(0x[0-9a-f]+) ]] || fail "no style of the main window: $style"
    (($((BASH_REMATCH[1])) & ws_thickframe)) &&
        fail "the main window's style has WS_THICKFRAME: $style"
    (($((BASH_REMATCH[1])) & ws_maximizebox)) &&
        fail "the main window's style has WS_MAXIMIZEBOX: $style"
    # So Wine tells the window manager a fixed size, and a resize asked of it does nothing.
    hints=$(xprop -id "$main" WM_NORMAL_HINTS 2>/dev/null)
    [[ $hints == *'minimum size'* && $hints == *'maximum size'* ]] ||
        fail "the main window's size hints are not fixed: $hints"
    [[ $(sed -n 's/.*minimum size: //p' <<<"$hints") == "$(sed -n 's/.*maximum size: //p' <<<"$hints")" ]] ||
        fail "the main window's minimum and maximum sizes differ: $hints"
    before=$(size_of "$main")
    xdotool windowsize "$main" 845 684
    # The window manager answers a resize within a few frames; two seconds without a change is
    # a refusal.
    if poll 2000 size_differs "$main" "$before" >/dev/null; then
        keep_picture "$main" wine-main-window-resized.png
        fail "a resize took the main window from $before to $(size_of "$main")"
    fi
    keep_picture "$main" wine-main-window.png
    pass "the main window's frame is fixed ($style); a resize to 845x684 left it $before"
    close_main_window "$main"
}

e2e_main "$@"
