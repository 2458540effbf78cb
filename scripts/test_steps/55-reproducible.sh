# shellcheck shell=bash
# Sourced by dev.sh. Two builds of the same commit give the same bytes: the working tree's own
# build/package and build/windows (when it has no changes), and a clone of the commit in a
# folder of another name and depth, each built with the presets package and windows with
# SOURCE_DATE_EPOCH unset, as a packager would; the .deb, lurrin.exe, the installer and the ZIP
# of the two must be the same, byte for byte. Where they are not, diffoscope says how. The
# builds reuse the static Qt for Windows in ~/.cache/lurrin.
# Alone: ./dev.sh test reproducible, or bash scripts/test_steps/55-reproducible.sh

# Run alone, this file needs the library that dev.sh has already loaded.
# shellcheck source=SCRIPTDIR/../lib.sh
declare -F test_step >/dev/null || source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

test_packages+=(git diffoscope-minimal dpkg-dev file g++-mingw-w64-x86-64-posix
                qt6-base-dev-tools icoutils nsis)
test_step reproducible check_reproducible \
    "build/package and build/windows against a clone built elsewhere: the same bytes"

# Builds the .deb, lurrin.exe, the installer and the ZIP in the checkout $1, with the presets
# package (with the package step's flags) and windows, and SOURCE_DATE_EPOCH unset. In a clone
# made for the comparison, the Windows build leaves out the tests, which are not packaged.
build_to_compare() (
    local checkout=$1 tests=$2 log=$1/build/to-compare.log
    cd "$checkout"
    mkdir -p build
    unset SOURCE_DATE_EPOCH
    cmake --preset package "${package_arguments[@]}" >"$log"
    cmake --build --preset package >>"$log"
    (cd build/package && cpack -G DEB >>"$log")
    cmake --preset windows "-DLURRIN_BUILD_TESTS=$tests" >>"$log"
    cmake --build --preset windows --target lurrin >>"$log"
    (cd build/windows && cpack -G "NSIS;ZIP" >>"$log")
)

# In a subshell, so that the trap ends with the step.
check_reproducible() (
    set -euo pipefail
    local started=$SECONDS commit root checkout version failed=false package_arguments=()
    fail() {
        echo "FAIL reproducible: $*" >&2
        exit 1
    }
    commit=$(git rev-parse HEAD)
    package_build_arguments
    LURRIN_QT_WINDOWS_PREFIX=$(scripts/build-qt-windows.sh)
    export LURRIN_QT_WINDOWS_PREFIX
    root=$(mktemp -d "${TMPDIR:-/tmp}/lurrin-reproducible.XXXXXX")
    # Kept when they differ, to be looked at.
    trap '[ "$failed" = true ] || rm -rf "$root"' EXIT

    # A working tree that is the commit is one of the two: its own build folders, which the
    # steps windows and package have built in a full run, so that only one build is new. With
    # changes not committed, two clones of the commit are built.
    local checkouts=() began
    if [ -z "$(git status --porcelain --untracked-files=no)" ]; then
        began=$SECONDS
        build_to_compare "$PWD" ON || {
            tail -n 40 build/to-compare.log >&2
            fail "the build in $PWD failed"
        }
        echo "Built (or found built) build/package and build/windows in $((SECONDS - began)) s"
        checkouts+=("$PWD")
    else
        echo "NOTE reproducible: the working tree has changes; two clones of $commit are built"
        checkouts+=("$root/one/lurrin")
    fi
    checkouts+=("$root/the second clone/deeper/LURRIN-$commit")
    for checkout in "${checkouts[@]}"; do
        [ "$checkout" != "$PWD" ] || continue
        began=$SECONDS
        git clone -q --no-checkout -- "$PWD" "$checkout"
        git -C "$checkout" -c advice.detachedHead=false checkout -q "$commit"
        build_to_compare "$checkout" OFF || {
            tail -n 40 "$checkout/build/to-compare.log" >&2
            fail "the build in $checkout failed"
        }
        echo "Built a clone in $checkout in $((SECONDS - began)) s"
    done

    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/package/CMakeCache.txt)
    local file first second
    for file in "build/package/lurrin_${version}_$(dpkg --print-architecture).deb" \
        build/windows/lurrin.exe "build/windows/lurrin-$version-win64.exe" \
        "build/windows/lurrin-$version-win64.zip"; do
        first="${checkouts[0]}/$file" second="${checkouts[1]}/$file"
        if [ ! -f "$first" ] || [ ! -f "$second" ]; then fail "no $file in both"; fi
        if cmp -s -- "$first" "$second"; then
            echo "The same: $file ($(stat -c %s "$first") bytes," \
                "sha256 $(sha256sum <"$first" | cut -c1-16)...)"
        else
            failed=true
            echo "DIFFERENT: $file: $(cmp -- "$first" "$second" || true)" >&2
            if command -v diffoscope >/dev/null; then
                diffoscope --no-progress --text - -- "$first" "$second" | head -n 200 >&2 || true
            fi
        fi
    done
    [ "$failed" = false ] || fail "two builds of $commit differ; the clones are kept in $root"
    echo "Two builds of $commit gave the same bytes; the step took $((SECONDS - started)) s"
)

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    cd "$(dirname "${BASH_SOURCE[0]}")/../.."
    check_reproducible
fi
