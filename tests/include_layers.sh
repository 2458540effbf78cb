#!/usr/bin/env bash
# Includes run one way: the shell (app/) on top, the features below it, the shared rooms
# (window_kit/, text_edit/) below them, and text/ and platform/ at the bottom; and only
# platform/ reaches the operating system. Prints each include that breaks this, by its file
# and line, and fails if there is one.
# Usage: include_layers.sh SOURCE_DIR
set -euo pipefail
cd "${1:?usage: include_layers.sh SOURCE_DIR}"

faults=0
# forbid FOLDER PATTERN WHY: no file in FOLDER may include a header that matches PATTERN.
forbid() {
    local folder=$1 pattern=$2 why=$3 hits
    hits=$(grep -rnE --include='*.h' --include='*.cpp' "^#include [<\"]($pattern)" "$folder" || true)
    if [[ -n $hits ]]; then
        echo "$folder: $why"
        echo "    ${hits//$'\n'/$'\n'    }"
        faults=$((faults + 1))
    fi
}

features='main_window/|info_window/|about/'
forbid main_window "app/" "a feature includes the shell"
forbid info_window "app/|main_window/|about/" "the information window includes the shell or another feature"
forbid about "app/|main_window/|info_window/" "the About window includes the shell or another feature"
for room in window_kit text_edit text platform; do
    forbid "$room" "app/|$features" "a shared room includes the shell or a feature"
done
forbid window_kit "text_edit/" "the window helpers include the editor"
forbid text_edit "window_kit/(access_key_button|loaded_windows|message_box|window_placement|wrapping_button)" \
    "the editor includes a window helper other than the text conversion"
forbid platform "window_kit/|text_edit/" "the platform layer includes a room above it"
forbid text "window_kit/|text_edit/|platform/" "text/ includes a room above it"
# The parts that build without Qt.
for plain in text_edit/core text platform; do
    forbid "$plain" "Q[A-Za-z]+>|Qt[A-Za-z]*/" "a part without Qt includes Qt"
done

# The operating system is reached through platform/ alone. Elsewhere a part that differs by
# system is a file of its own in a folder named for it, linux/ or windows/, which CMake picks:
# only such a file includes a system's own header, and no file asks which system it is built
# for. tests/platform/ tests the seam itself; tests/e2e/windows/ holds Windows helper programs.
os_headers='(windows|win[a-z0-9]*|shellapi|shlobj|shlwapi|psapi|tlhelp32|io|direct|process|conio'
os_headers+='|unistd|fcntl|malloc|dlfcn|pwd|grp|spawn|poll|termios|pthread|dirent|sched|syslog'
os_headers+='|libgen|fnmatch|glob|wordexp)[.]h|(sys|linux|asm|mach|arpa|netinet)/[^>"]+'
os_macros='_WIN32|_WIN64|WIN32|_WINDOWS|__WIN32__|__CYGWIN__|__MINGW32__|__MINGW64__|__linux__'
os_macros+='|__linux|linux|__gnu_linux__|__unix__|__unix|unix|__APPLE__|__MACH__|__FreeBSD__'
os_macros+='|__NetBSD__|__OpenBSD__|__ANDROID__|__GLIBC__|_POSIX_VERSION|Q_OS_[A-Z0-9_]+'
# forbid_outside_platform WHY WHERE GREP_ARGS...: no C or C++ line outside platform/ (and, with
# WHERE "shared", outside the per-system folders) matches; GREP_ARGS end with the pattern.
forbid_outside_platform() {
    local why=$1 where=$2 listed hits status=0
    local -a prune=(-path ./.git -o -path './build*' -o -path ./platform -o -path ./tests/platform
                    -o -path ./tests/e2e/windows) files
    shift 2
    [[ $where == shared ]] && prune+=(-o -path '*/linux' -o -path '*/windows')
    # Apart, so that a failing find fails the check instead of finding nothing.
    listed=$(find . \( "${prune[@]}" \) -prune -o -type f \( -name '*.h' -o -name '*.hpp' \
                  -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h.in' \) -print |
             sed 's|^[.]/||' | sort)
    mapfile -t files <<<"$listed"
    hits=$(grep -nHE "$@" -- "${files[@]}") || status=$?
    ((status <= 1)) || exit 2
    if [[ -n $hits ]]; then
        echo "outside platform/: $why"
        echo "    ${hits//$'\n'/$'\n'    }"
        faults=$((faults + 1))
    fi
}
forbid_outside_platform "a shared file includes the operating system's own header" shared \
    -i "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($os_headers)[>\"]"
forbid_outside_platform "a file asks which operating system it is built for" everywhere \
    "^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif|elifdef|elifndef)[[:space:]].*\\b($os_macros)\\b"

if ((faults)); then
    echo "$faults layering fault(s)"
    exit 1
fi
echo "Every include runs downwards, and only platform/ reaches the operating system."
