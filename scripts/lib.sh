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

# Installs those of the named Debian packages that are not installed yet.
install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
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

# The main build, build/test, which the package step and the last tests use too: made once in
# a run, however many steps need it.
main_build_done=false
build_main() {
    [ "$main_build_done" = false ] || return 0
    configure_and_build test
    main_build_done=true
}
