#!/usr/bin/env bash
# counted_ctest (scripts/lib.sh), which keeps each CTest run's counts for the closing table of
# ./dev.sh test: on a CTest project of four tests, one failing and one skipped, the status of
# the run, CTest's output, and "passed total skipped" a line per run.
# Usage: counted_ctest_test.sh SOURCE_DIR
set -euo pipefail
# shellcheck source=scripts/lib.sh
source "${1:?usage: counted_ctest_test.sh SOURCE_DIR}/scripts/lib.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/lurrin-counted-ctest-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL counted_ctest: $*"
    exit 1
}

cat >"$work/CTestTestfile.cmake" <<'TESTS'
add_test(passes true)
add_test(passes_too true)
add_test(fails false)
add_test(skips sh -c "exit 77")
set_tests_properties(skips PROPERTIES SKIP_RETURN_CODE 77)
TESTS

export LURRIN_STEP_COUNTS=$work/counts
for run in 1 2; do
    status=0
    counted_ctest --test-dir "$work" >"$work/output-$run" 2>&1 || status=$?
    ((status != 0)) || fail "run $run: a run with a failed test returned 0"
    grep -q 'tests failed out of 4' "$work/output-$run" ||
        fail "run $run: CTest's summary is not in the output: $(cat "$work/output-$run")"
done
counts=$(cat "$LURRIN_STEP_COUNTS")
[[ $counts == $'3 4 1\n3 4 1' ]] || fail "the counts of two runs read '$counts'"
echo "PASS counted_ctest: two runs of 4 tests, 1 failed, 1 skipped: '${counts//$'\n'/; }'"

# Where dev.sh asks for no counts, ctest runs as it is, and nothing is written.
unset LURRIN_STEP_COUNTS
status=0
counted_ctest --test-dir "$work" -R '^passes' >"$work/output-plain" 2>&1 || status=$?
((status == 0)) || fail "a run of passing tests returned $status: $(cat "$work/output-plain")"
grep -q '100% tests passed, 0 tests failed out of 2' "$work/output-plain" ||
    fail "the plain run's output: $(cat "$work/output-plain")"
echo "PASS counted_ctest: without LURRIN_STEP_COUNTS, a plain ctest"
