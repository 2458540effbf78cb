# Sourced by dev.sh. The whole unit suite once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer; any report fails the run.
test_steps+=(run_tests_with_sanitizers)

run_tests_with_sanitizers() {
    cmake --preset sanitizers
    cmake --build --preset sanitizers
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        ctest --preset sanitizers -j "$(nproc)"
}
