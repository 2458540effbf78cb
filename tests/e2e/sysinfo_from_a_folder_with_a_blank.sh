#!/usr/bin/env bash
# End-to-end: a build tree configured and built in a folder with a blank in its name. System
# Info... in its About window must open that tree's System Information stand-in, found through
# the tree's own machine.reg, which names the program unquoted, blank and all.
# Not in runs/: it builds its own tree from the sources, so it cannot run against another binary.
# Usage: sysinfo_from_a_folder_with_a_blank.sh SOURCE_FOLDER
# shellcheck source-path=SCRIPTDIR source=e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/e2e_lib.sh"

source_dir=${1:-}
if [[ -z $source_dir || ! -f $source_dir/CMakeLists.txt ]]; then
    echo "FAIL $run_name: expected the source folder as the first argument, got '${source_dir}'"
    exit 1
fi
source_dir=$(realpath -- "$source_dir")

run() {
    local build="$work/my build" config="$work/config" program main about sysinfo sysinfo_pid
    local started
    mkdir -p "$config"

    echo "configuring and building lurrin and msinfo32 in '$build'"
    if ! cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DLURRIN_BUILD_TESTS=OFF -DLURRIN_BUILD_BENCHMARKS=OFF >"$work/build.log" 2>&1 ||
        ! cmake --build "$build" --target lurrin msinfo32 >>"$work/build.log" 2>&1; then
        tail -n 40 "$work/build.log"
        fail "the build in a folder with a blank failed"
    fi
    program="$build/libexec/lurrin/msinfo32"
    grep -qF "\"PATH\"=\"$program\"" "$build/machine.reg" ||
        fail "machine.reg does not name $program: $(cat "$build/machine.reg")"
    pass "built in a folder with a blank; machine.reg names the program unquoted"

    start_program "$config" "$build/lurrin"
    main=$(poll 10000 window_with_title "$main_title") || fail "no main window within 10 s"
    about=$(open_about "$main")
    sysinfo=$(open_system_information "$about")
    sysinfo_pid=$(timeout 5 xdotool getwindowpid "$sysinfo") ||
        fail "the System Information window has no process id"
    remember_pid 2-msinfo32 "$sysinfo_pid"
    started=$(readlink "/proc/$sysinfo_pid/exe") || fail "process $sysinfo_pid is gone"
    [[ $started == "$program" ]] ||
        fail "System Information is $started, not the build tree's $program"
    pass "System Info... started $started; the About window stays"

    close_system_information_about_and_main "$sysinfo" "$about" "$main"
    if grep -q '^lurrin:' "$program_log"; then
        fail "the program complained on standard error: $(grep '^lurrin:' "$program_log")"
    fi
    pass "System Information, the About window and the program closed in turn, with nothing said"
}

e2e_session cmake ninja
