# shellcheck shell=bash
# Sourced by the runs of Windows programs under Wine: a private X display with openbox, a Wine
# prefix of the run's own with the fonts the windows ask for, and the helpers that drive and
# watch the windows. Everything it starts is stopped, and the work folder removed, on exit.

missing=()
for tool in Xvfb openbox xdotool xclip xprop xwininfo wineserver timeout; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
wine_loader=
for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)"; do
    if [[ -n $candidate && -x $candidate ]]; then
        wine_loader=$candidate
        break
    fi
done
[[ -n $wine_loader ]] || missing+=(wine64)
if ((${#missing[@]})); then
    echo "FAIL: missing tools: ${missing[*]}" \
        "(install: xvfb openbox xdotool xclip x11-utils wine wine64 fonts-liberation)"
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/lurrin-wine-e2e.XXXXXX")
mkdir -p "$work/pids"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and Wine would try to install them. No menu
# builder either: it would copy the Start-menu entries into the Linux user's own menus.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# English, whatever the caller's locale: the dates and times in the status bar, the code page.
export LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY SESSION_MANAGER

now_ms() { date +%s%3N; }
remember_pid() { echo "$2" >"$work/pids/$1"; }
forget_pid() { rm -f "$work/pids/$1"; }

running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    [[ $state != Z* ]]
}

stop_pid() {
    local pid=$1 i
    running "$pid" || return 0
    kill "$pid" 2>/dev/null || true
    for ((i = 0; i < 20; i++)); do
        running "$pid" || return 0
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
}

# Pid files sort so that the programs go first, then the Wine server, openbox and Xvfb last.
wine_session_cleanup() {
    local file
    for file in "$work"/pids/*; do
        [[ -e $file ]] || continue
        [[ $file == */5-wineserver ]] && continue
        stop_pid "$(cat "$file")"
    done
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    for file in "$work"/pids/*; do
        [[ -e $file ]] && stop_pid "$(cat "$file")"
    done
    rm -rf "$work"
}
trap wine_session_cleanup EXIT
trap 'exit 130' INT TERM

# Polls "$@" every 100 ms until it succeeds or timeout_ms passes; prints its output.
poll() {
    local timeout_ms=$1 deadline out
    shift
    deadline=$(($(now_ms) + timeout_ms))
    while :; do
        if out=$("$@" 2>/dev/null); then
            [[ -n $out ]] && echo "$out"
            return 0
        fi
        (($(now_ms) < deadline)) || return 1
        sleep 0.1
    done
}

# --- the display -----------------------------------------------------------------------------

start_display() {
    local i
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    remember_pid 9-xvfb $!
    for ((i = 0; i < 100; i++)); do
        [[ -s $work/display ]] && break
        sleep 0.1
    done
    if [[ ! -s $work/display ]]; then
        echo "FAIL: Xvfb did not start within 10 s:"
        cat "$work/xvfb.log"
        exit 1
    fi
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
    mkdir -p "$work/openbox"
    XDG_CONFIG_HOME="$work/openbox" openbox --sm-disable >"$work/openbox.log" 2>&1 &
    remember_pid 8-openbox $!
    if ! poll 10000 wm_running >/dev/null; then
        echo "FAIL: openbox did not take over display $DISPLAY within 10 s:"
        cat "$work/openbox.log"
        exit 1
    fi
}
wm_running() { [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *'window id'* ]]; }

# --- the Wine prefix -------------------------------------------------------------------------

wine_run() { "$wine_loader" "$@" </dev/null; }

# Windows' registry tool; its lines end in CR LF.
wine_reg() { wine_run reg "$@" 2>/dev/null | tr -d '\r'; }

start_wine_prefix() {
    local started=$SECONDS
    mkdir -p "$WINEPREFIX"
    # Liberation Sans 2 (fonts-liberation2): the older 1.07 of fonts-liberation loses its
    # capital I at 11 px in Wine's rasteriser, and both at once mix their glyphs, so Wine's
    # fontconfig leaves the older one out.
    if [[ ! -d /usr/share/fonts/truetype/liberation2 ]]; then
        echo "FAIL: Liberation Sans 2 is missing (install: fonts-liberation2)"
        exit 1
    fi
    cat >"$work/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont><glob>/usr/share/fonts/truetype/liberation/*</glob></rejectfont></selectfont>
</fontconfig>
CONF
    export FONTCONFIG_FILE="$work/fonts.conf"
    # Started by hand, so that its output is not a pipe that some caller waits on.
    wineserver -p </dev/null >/dev/null 2>&1
    if ! wine_run wineboot -i >"$work/wineboot.log" 2>&1; then
        echo "FAIL: Wine could not set up its prefix in $WINEPREFIX:"
        cat "$work/wineboot.log"
        exit 1
    fi
    # The windows ask for Arial, Verdana and Arial Black. Wine has none of them; these are the
    # faces fontconfig gives the Linux run for the same names, Liberation Sans being Arial's
    # metric twin.
    local font
    for font in "Arial=Liberation Sans" "Verdana=DejaVu Sans" "Arial Black=DejaVu Sans"; do
        wine_reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${font%%=*}" \
            /d "${font#*=}" /f >/dev/null
    done
    echo "Wine prefix ready in $((SECONDS - started)) s ($("$wine_loader" --version))"
}

# --- windows ---------------------------------------------------------------------------------

# Starts a Windows program; sets program_pid (Wine runs it as one Linux process of its own).
program_pid=""
start_windows_program() {
    local log=$1
    shift
    "$wine_loader" "$@" </dev/null >"$log" 2>&1 &
    program_pid=$!
    remember_pid "1-program-$program_pid" "$program_pid"
}

# Ids of the visible windows whose title is exactly $1.
windows_titled() {
    timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep .
}
window_with_title() { windows_titled "$1" | head -n 1; }

property_has() {
    local text
    text=$(xprop -id "$1" "$2" 2>/dev/null) || return 1
    [[ $text == *"$3"* ]]
}

viewable() {
    local info
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    [[ $info == *'Map State: IsViewable'* ]]
}
gone() { ! viewable "$1"; }

is_active() {
    local text
    text=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null) || return 1
    [[ $text =~ window\ id\ \#\ (0x[0-9a-fA-F]+) ]] || return 1
    (($((BASH_REMATCH[1])) == $1))
}

activate() {
    timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
        fail "window $1 could not be activated"
    poll 5000 is_active "$1" >/dev/null || fail "window $1 did not become the active window"
}

type_text() { xdotool type --delay 40 -- "$1"; }
keys() { xdotool key --delay 80 "$@"; }

# Left, top, width and height of the window manager's frame around a window, in pixels.
outer_frame() {
    local info x y w h extents l r t b
    info=$(xwininfo -id "$1")
    x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    w=$(awk '/^ *Width:/ {print $2}' <<<"$info")
    h=$(awk '/^ *Height:/ {print $2}' <<<"$info")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r l r t b <<<"$extents"
    [[ -n $x && -n $y && -n $w && -n $h && -n $l && -n $r && -n $t && -n $b ]] || return 1
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# A picture of window $1 with its frame, to file $2.
screenshot() {
    local left top width height
    read -r left top width height <<<"$(outer_frame "$1")"
    import -window root -crop "${width}x${height}+${left}+${top}" +repage "$2"
}
