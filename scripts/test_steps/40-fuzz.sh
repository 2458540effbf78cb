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
        local options=(-max_total_time=30 -timeout=10 -rss_limit_mb=2048 -max_len=4096
                       -print_final_stats=1 -artifact_prefix="$tmp/$target-")
        [ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")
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

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    cd "$(dirname "${BASH_SOURCE[0]}")/../.."
    run_fuzz_targets
fi
