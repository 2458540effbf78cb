# shellcheck shell=bash
# Sourced by dev.sh. Two builds of the same commit give the same bytes: the commit checked out
# is cloned twice, into two folders of different names and depths, and each clone is built
# with the presets package and windows, with SOURCE_DATE_EPOCH unset, as a packager would; the
# .deb, lurrin.exe, the installer and the ZIP of the two must be the same, byte for byte. Where
# they are not, diffoscope says how. The Windows builds leave the tests out (they are not
# packaged) and reuse the static Qt for Windows in ~/.cache/lurrin.
# Alone: ./dev.sh test reproducible, or bash scripts/test_steps/55-reproducible.sh

# Run alone, this file needs the library that dev.sh has already loaded.
# shellcheck source=SCRIPTDIR/../lib.sh
declare -F test_step >/dev/null || source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

test_packages+=(git diffoscope-minimal dpkg-dev file g++-mingw-w64-x86-64-posix
                qt6-base-dev-tools icoutils nsis)
test_step reproducible check_reproducible \
    "two clones of the commit, built with the presets package and windows: the same bytes"

# In a subshell, so that the trap ends with the step.
check_reproducible() (
    set -euo pipefail
    local started=$SECONDS commit root clone version failed=false
    fail() {
        echo "FAIL reproducible: $*" >&2
        exit 1
    }
    commit=$(git rev-parse HEAD)
    [ -z "$(git status --porcelain --untracked-files=no)" ] ||
        echo "NOTE reproducible: the working tree has changes; the commit $commit is built"
    LURRIN_QT_WINDOWS_PREFIX=$(scripts/build-qt-windows.sh)
    export LURRIN_QT_WINDOWS_PREFIX
    root=$(mktemp -d "${TMPDIR:-/tmp}/lurrin-reproducible.XXXXXX")
    # Kept when they differ, to be looked at.
    trap '[ "$failed" = true ] || rm -rf "$root"' EXIT
    local clones=("$root/one/lurrin" "$root/the second clone/deeper/LURRIN-$commit")

    for clone in "${clones[@]}"; do
        local began=$SECONDS
        git clone -q --no-checkout -- "$PWD" "$clone"
        git -C "$clone" -c advice.detachedHead=false checkout -q "$commit"
        (
            cd "$clone"
            unset SOURCE_DATE_EPOCH
            cmake --preset package >build.log
            cmake --build --preset package >>build.log
            (cd build/package && cpack -G DEB >>../../build.log)
            cmake --preset windows -DLURRIN_BUILD_TESTS=OFF >>build.log
            cmake --build --preset windows --target lurrin >>build.log
            (cd build/windows && cpack -G "NSIS;ZIP" >>../../build.log)
        ) || {
            tail -n 40 "$clone/build.log" >&2
            fail "the build in $clone failed"
        }
        echo "Built $clone in $((SECONDS - began)) s"
    done

    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "${clones[0]}/build/package/CMakeCache.txt")
    local file first second
    for file in "build/package/lurrin_${version}_$(dpkg --print-architecture).deb" \
        build/windows/lurrin.exe "build/windows/lurrin-$version-win64.exe" \
        "build/windows/lurrin-$version-win64.zip"; do
        first="${clones[0]}/$file" second="${clones[1]}/$file"
        if [ ! -f "$first" ] || [ ! -f "$second" ]; then fail "no $file in both clones"; fi
        if cmp -s -- "$first" "$second"; then
            echo "The same: $file ($(stat -c %s "$first") bytes, sha256 $(sha256sum <"$first" | cut -c1-16)...)"
        else
            failed=true
            echo "DIFFERENT: $file: $(cmp -- "$first" "$second" || true)" >&2
            if command -v diffoscope >/dev/null; then
                diffoscope --no-progress --text - -- "$first" "$second" | head -n 200 >&2 || true
            fi
        fi
    done
    [ "$failed" = false ] || fail "two builds of $commit differ; both are kept in $root"
    echo "Two builds of $commit gave the same bytes, in $((SECONDS - started)) s"
)

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    cd "$(dirname "${BASH_SOURCE[0]}")/../.."
    check_reproducible
fi
