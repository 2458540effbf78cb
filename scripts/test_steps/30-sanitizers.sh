# shellcheck shell=bash
# Sourced by dev.sh. The whole unit suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer; any report fails the run. The test preset sets ASAN_OPTIONS and
# UBSAN_OPTIONS so that the first report stops the test, and leaves the end-to-end runs out.
test_step sanitizers run_tests_with_sanitizers \
    "build/sanitizers: the unit and window tests under ASan and UBSan"

run_tests_with_sanitizers() {
    configure_and_build sanitizers
    counted_ctest --preset sanitizers -j "$(nproc)"
}
