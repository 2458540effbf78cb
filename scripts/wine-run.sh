#!/usr/bin/env bash
# Runs one Windows program under Wine for CTest, which the mingw-w64 toolchain file names as
# CMAKE_CROSSCOMPILING_EMULATOR. Windows programs end their lines with CR LF; the CR goes, so
# that CTest's GoogleTest discovery and its test output read the lines as on Linux.
# Usage: wine-run.sh PROGRAM.exe [ARGUMENTS...]
set -euo pipefail

# Debian keeps the 64-bit loader out of PATH: /usr/bin/wine reaches it only when wine32 is
# missing, and says so on standard error unless WINEDEBUG hides it.
loader=
for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
    if [[ -n $candidate && -x $candidate ]]; then
        loader=$candidate
        break
    fi
done
if [[ -z $loader ]]; then
    echo "wine-run.sh: no Wine found (install: wine wine64)" >&2
    exit 127
fi

export WINEDEBUG=${WINEDEBUG:--all}
# Wine keeps the Linux side's QT_ variables (Qt for Linux) from Windows programs, and hands
# on WINEQT_ ones as QT_ instead: so the tests' QT_QPA_PLATFORM=offscreen reaches them.
while IFS='=' read -r name _; do
    [[ $name == QT_* ]] && export "WINE$name=${!name}"
done < <(env)
# A known ANSI code page, 1252 (English), whatever the caller's locale: the tests' non-ASCII
# bytes are that code page's. UTF-8 keeps the Linux file names readable.
export LC_ALL=C.UTF-8

# Through files rather than pipes: a Wine server or helper program that this run starts
# inherits the outputs, and would keep a pipe, and so its reader, open until it ends.
output=$(mktemp -d "${TMPDIR:-/tmp}/lurrin-wine-run.XXXXXX")
trap 'rm -rf "$output"' EXIT
status=0
"$loader" "$@" >"$output/out" 2>"$output/err" || status=$?
# On a loaded machine Wine now and then fails to start the program at all: a failure status
# within a moment and not a byte of output, where every test program writes its first line as
# it starts. Such a run tested nothing, so it is made once more, and said so.
if ((status != 0)) && [[ ! -s $output/out && ! -s $output/err ]]; then
    echo "wine-run.sh: Wine ended with status $status before the program wrote anything;" \
        "starting it once more" >&2
    status=0
    "$loader" "$@" >"$output/out" 2>"$output/err" || status=$?
fi
tr -d '\r' <"$output/out"
tr -d '\r' <"$output/err" >&2
exit "$status"
