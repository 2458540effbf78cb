# shellcheck shell=bash
# Sourced by dev.sh. The whole unit suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer; any report fails the run. The test preset sets ASAN_OPTIONS and
# UBSAN_OPTIONS so that the first report stops the test, and leaves the end-to-end runs out.
# Its intercept_tls_get_addr=0: GCC 12's runtime takes a block of dynamic TLS that malloc
# happens to place at a certain offset in its page for one with an old glibc's header, and its
# leak check at the program's end then crashes reading a range that is not there. Without the
# interceptor it scans no dynamic TLS: memory that only such a block points to would be reported
# as a leak, never hidden.
test_step sanitizers run_tests_with_sanitizers \
    "build/sanitizers: the unit and window tests under ASan and UBSan"

run_tests_with_sanitizers() {
    configure_and_build sanitizers
    counted_ctest --preset sanitizers -j "$(nproc)"
}
