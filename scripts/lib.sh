# shellcheck shell=bash
# What dev.sh and the steps in scripts/test_steps/ share. Sourced, from the top of the
# repository, by dev.sh and by each step file that runs on its own.

# Runs what follows it as root: as it is for root, else through sudo, e.g. "${as_root[@]}" id.
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# apt-get as root, without questions. Through env, since sudo drops the caller's environment
# and with it DEBIAN_FRONTEND. Waits up to ten minutes for another apt-get or dpkg to finish,
# as on a machine that updates itself just after it has started.
apt_get() {
    if [ ${#as_root[@]} -gt 0 ] && ! command -v sudo >/dev/null; then
        echo "Installing Debian packages needs root: run this as root, or install sudo" >&2
        return 1
    fi
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=600 "$@"
}

# apt_get with its output in build/apt.log, shown only when it fails: even with -qq, dpkg
# prints lines of its own for each package it unpacks and sets up.
apt_get_quietly() {
    local log=build/apt.log start=1 status=0
    mkdir -p build
    [ ! -f "$log" ] || start=$(($(wc -l <"$log") + 1))
    echo "+ apt-get $*" >>"$log"
    apt_get "$@" </dev/null >>"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n "+$start" "$log" >&2
        echo "apt-get $* failed with status $status; its output above is in $log" >&2
    fi
    return "$status"
}

# Installs those of the named Debian packages that are not installed yet.
install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]} (apt-get's output: build/apt.log)"
    apt_get_quietly update -qq
    apt_get_quietly install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds one preset of CMakePresets.json, in build/<preset>. Further arguments
# go to the configure step, e.g. -DNAME=VALUE over the preset's value.
configure_and_build() {
    local preset=$1
    shift
    cmake --preset "$preset" "$@"
    cmake --build --preset "$preset"
}

# The configure arguments of the Debian package's build, build/package: Debian's hardening flags,
# as Debian's own builds have them. Into the caller's array package_arguments.
package_build_arguments() {
    local cxxflags ldflags
    cxxflags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)"
    cxxflags+=" $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)"
    ldflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)
    # shellcheck disable=SC2034 # the caller's
    package_arguments=("-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags")
}

# The steps of ./dev.sh test. A step has a name and one or more functions, which run in the
# order they were added; a full run takes the steps in the order their names first came.
#   test_step NAME FUNCTION "what the function does"
step_names=()
step_functions=()
step_texts=()
test_step() {
    local name=$1 function=$2 text=$3
    [[ " ${step_names[*]} " == *" $name "* ]] || step_names+=("$name")
    step_functions+=("$name:$function")
    step_texts+=("$name:$text")
}

# ctest with the arguments given, its summary kept for the closing table of ./dev.sh test:
# "passed total skipped" of each run, a line each, in $LURRIN_STEP_COUNTS when that is set.
counted_ctest() {
    local output status=0 failed total skipped
    [ -n "${LURRIN_STEP_COUNTS:-}" ] || {
        ctest "$@"
        return
    }
    output="$LURRIN_STEP_COUNTS.ctest"
    ctest "$@" 2>&1 | tee "$output" || status=$?
    # "100% tests passed, 0 tests failed out of 251", and the skipped ones listed after
    # "The following tests did not run:", a line each ending in "(Skipped)".
    read -r failed total < <(tr -d '\r' <"$output" |
        sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/p' |
        tail -n 1) || true
    skipped=$(tr -d '\r' <"$output" | grep -cE '^[[:space:]]*[0-9]+ - .*\(Skipped\)$' || true)
    if [ -n "${total:-}" ]; then
        echo "$((total - failed)) $total $skipped" >>"$LURRIN_STEP_COUNTS"
    fi
    rm -f "$output"
    return "$status"
}

# For a step that runs Wine, which leaves a folder with a lock file in TMPDIR for every server
# it starts, and never removes it: a TMPDIR of the step's own, in wine_tmpdir, for the step to
# remove as it ends. Not in the build tree, where a long path would make the server's socket
# path longer than a socket's 107 bytes.
private_tmpdir_for_wine() {
    wine_tmpdir=$(mktemp -d "${TMPDIR:-/tmp}/lurrin-wine-step.XXXXXX")
    export TMPDIR=$wine_tmpdir
}

# The main build, build/test, which the package step and the last tests use too: made once in
# a run, however many steps need it.
main_build_done=false
build_main() {
    [ "$main_build_done" = false ] || return 0
    configure_and_build test
    main_build_done=true
}
