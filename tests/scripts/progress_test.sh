#!/usr/bin/env bash
# The progress lines of a long command (scripts/progress.sh): one comes while the command runs
# and shows the log's last line; the command's output and status are kept; a command that ends
# at once gets no line and no wait.
# Usage: progress_test.sh SOURCE_DIR
set -euo pipefail
# shellcheck source=scripts/progress.sh
source "${1:?usage: progress_test.sh SOURCE_DIR}/scripts/progress.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/lurrin-progress-test.XXXXXX")
# A failed check lets the waiting build go as well, so that nothing of the test outlives it.
# Opened for reading and writing, the pipe does not wait for a reader.
trap 'if [[ -p $work/go ]]; then exec 7<>"$work/go" && echo go >&7; fi; rm -rf "$work"' EXIT
fail() {
    echo "FAIL progress: $*"
    exit 1
}

# A build that prints one line and then waits until the test lets it go.
mkfifo "$work/go"
fake_build() {
    echo "[1/3] Building first.o"
    read -r _ <"$work/go"
    echo "[3/3] Linking last"
    return 3
}
coproc printer {
    status=0
    LURRIN_PROGRESS_SECONDS=0.2 run_with_progress "fake build" "$work/build.log" fake_build \
        2>&1 || status=$?
    echo "status $status"
}
# Bash forgets the coprocess's descriptors once it has ended: a copy stays readable.
exec {from_printer}<&"${printer[0]}"

# Lines come every 0.2 s; the first ones may come before the build's first line. The 30 s are
# only a backstop for a printer that prints nothing.
seen=""
while [[ $seen != *"[1/3] Building first.o"* ]]; do
    IFS= read -r -t 30 line <&"$from_printer" || fail "no progress line while the build ran"
    [[ $line =~ ^fake\ build:\ 0\ min(,\ \[1/3\]\ Building\ first\.o)?$ ]] ||
        fail "a progress line reads '$line'"
    seen=$line
done
echo "PASS progress: while the build runs: '$seen'"

echo go >"$work/go"
while IFS= read -r -t 30 line <&"$from_printer"; do
    [[ $line == "status "* ]] && break
done
[[ $line == "status 3" ]] || fail "the build's status 3 came back as '$line'"
log=$(cat "$work/build.log")
[[ $log == $'[1/3] Building first.o\n[3/3] Linking last' ]] || fail "the build's log holds '$log'"
echo "PASS progress: the build's status and its whole output kept"

# A command that ends before the first interval has passed gets no line.
status=0
output=$(LURRIN_PROGRESS_SECONDS=60 run_with_progress quick "$work/quick.log" echo finished 2>&1) ||
    status=$?
((status == 0)) || fail "a command that succeeds returned $status"
[[ -z $output ]] || fail "a command that ends at once printed '$output'"
[[ $(cat "$work/quick.log") == finished ]] || fail "the quick command's log holds '$(cat "$work/quick.log")'"
echo "PASS progress: a command that ends at once, without a line"
