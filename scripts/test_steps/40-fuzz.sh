# shellcheck shell=bash
# Sourced by dev.sh. The libFuzzer targets of fuzz/, built with clang in build/fuzz and run
# half a minute each from their seeds; a crash, leak, hang or failed check fails the run and
# shows the input, which is kept in build/fuzz/artifacts/.
# Alone, once the packages are there: bash scripts/test_steps/40-fuzz.sh

# Run alone, this file needs the library that dev.sh has already loaded.
# shellcheck source=SCRIPTDIR/../lib.sh
declare -F test_step >/dev/null || source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

test_packages+=(clang-14 libclang-rt-14-dev libgumbo-dev)
test_step fuzz run_fuzz_targets "build/fuzz: each libFuzzer target for 30 s"

# In a subshell, so that the trap ends with the step.
run_fuzz_targets() (
    set -euo pipefail
    configure_and_build fuzz

    local tmp target artifact
    tmp=$(mktemp -d "${TMPDIR:-/tmp}/lurrin-fuzz.XXXXXX")
    trap 'rm -rf "$tmp"' EXIT
    for target in reg_file compose_html get_key_value; do
        # libFuzzer adds what it finds to its first corpus folder: a copy, so that the seeds
        # in fuzz/corpus stay as committed.
        mkdir "$tmp/$target"
        cp fuzz/corpus/"$target"/* "$tmp/$target/"
        # An input that takes 2 s is a hang: every input here is at most a few kilobytes.
        local options=(-timeout=2 -rss_limit_mb=2048 -print_final_stats=1
                       -artifact_prefix="$tmp/$target-")
        [ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")
        if [ "$target" = reg_file ]; then
            # A key 50,000 levels deep is too large for a seed, whose length the run cuts to
            # -max_len: made here and run whole, once, before the run from the seeds.
            registry_key_of_depth 50000 >"$tmp/depth_50000.reg"
            echo "Running fuzz_reg_file on a key 50,000 levels deep"
            if ! build/fuzz/fuzz/fuzz_reg_file "${options[@]}" "$tmp/depth_50000.reg" \
                    >"$tmp/depth.log" 2>&1; then
                tail -n 60 "$tmp/depth.log"
                echo "fuzz_reg_file failed on a key 50,000 levels deep" >&2
                exit 1
            fi
        fi
        options+=(-max_total_time=30 -max_len=4096)
        echo "Fuzzing fuzz_$target for 30 s"
        if ! UBSAN_OPTIONS=print_stacktrace=1 build/fuzz/fuzz/fuzz_"$target" "${options[@]}" \
                "$tmp/$target" >"$tmp/$target.log" 2>&1; then
            tail -n 60 "$tmp/$target.log"
            mkdir -p build/fuzz/artifacts
            for artifact in "$tmp/$target-"*; do
                [ -f "$artifact" ] || continue
                cp "$artifact" build/fuzz/artifacts/
                echo "The input, build/fuzz/artifacts/${artifact##*/}" \
                     "(again: build/fuzz/fuzz/fuzz_$target build/fuzz/artifacts/${artifact##*/}):"
                od -A x -t x1z -v "$artifact"
            done
            echo "fuzz_$target failed" >&2
            exit 1
        fi
        grep -E '^#[0-9]+[[:space:]]+DONE|^stat::' "$tmp/$target.log"
    done
)

# A .reg file with one key that many levels below HKEY_CURRENT_USER, and a value in it.
registry_key_of_depth() {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER'
    printf '\\k%.0s' $(seq "$1")
    printf ']\r\n"v"="deep"\r\n'
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    cd "$(dirname "${BASH_SOURCE[0]}")/../.."
    run_fuzz_targets
fi
