#!/usr/bin/env bash
# A FIFO, then a device node, at the system's registry file, with no machine.reg beside the
# program: System Info... shows the message at once, the window answering, and one line on
# standard error says what is there instead of a file. The FIFO and the device (1, 5, endless
# zeros) are made in a folder of the run's own, which a private mount namespace puts where the
# program looks, so that the system itself is left alone.
# Usage: 18_registry_fifo_and_device_at_the_system_path.sh PATH_TO_LURRIN
# shellcheck source-path=SCRIPTDIR source=../e2e_lib.sh
source "$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")/../e2e_lib.sh"

run() {
    local system folder over copy="$work/program" config="$work/config" kind line
    ((EUID == 0)) || skip "mknod and a mount namespace need root"
    # The path compiled into the program: as the caller knows it, as the build tree beside the
    # program has it, or as the program holds it, where an optimised build keeps it whole.
    system=${LURRIN_E2E_MACHINE_REGISTRY:-}
    if [[ -z $system && -f $(dirname -- "$bin")/CMakeCache.txt ]]; then
        system=$(sed -n 's/^LURRIN_MACHINE_REGISTRY:[A-Z]*=//p' "$(dirname -- "$bin")/CMakeCache.txt")
    fi
    [[ -n $system ]] ||
        system=$(grep -a -o -m 1 '/[^[:cntrl:]]*/lurrin/machine.reg' "$bin" | head -n 1) || true
    [[ -n $system ]] || fail "no registry file's path for $bin (set LURRIN_E2E_MACHINE_REGISTRY)"
    folder=$(dirname -- "$system")
    # Over the folder when it is there, else over its parent, with the folder made inside.
    over=$folder
    [[ -d $over ]] || over=$(dirname -- "$folder")
    [[ -d $over ]] || skip "neither $folder nor its parent is there to mount over"
    mkdir -p "$copy" "$config" "$work/system"
    cp "$bin" "$copy/lurrin"
    local inside=$work/system
    [[ $over == "$folder" ]] || inside=$work/system/$(basename -- "$folder")
    mkdir -p "$inside"
    for kind in fifo device; do
        rm -f "$inside/machine.reg"
        if [[ $kind == fifo ]]; then
            mkfifo "$inside/machine.reg"
            line="$system: a FIFO, not a file"
        else
            mknod "$inside/machine.reg" c 1 5
            line="$system: a device, not a file"
        fi
        # shellcheck disable=SC2016 # expanded by that shell
        program_runner=(unshare --mount --propagation private
                        sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' sh
                        "$work/system" "$over")
        expect_sysinfo_message "$copy/lurrin" "$config"
        program_runner=()
        grep -q -F -x -- "lurrin: $line" "$program_log" ||
            fail "no line on standard error says '$line'"
        (($(grep -c -F -- "$system" "$program_log") == 1)) ||
            fail "expected one line naming $system, got: $(grep -F -- "$system" "$program_log")"
        pass "$kind: stderr: $(grep -F -- "$system" "$program_log")"
    done
}

e2e_main "$@"
