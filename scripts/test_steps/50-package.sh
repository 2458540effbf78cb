# shellcheck shell=bash
# Sourced by dev.sh. LURRIN as a user installs it: the Debian package is built with CPack into
# build/package, checked with lintian and the desktop entry and AppStream validators, installed
# with apt-get, every end-to-end run runs against the installed program, and the package is
# purged again. Then `cmake --install` of build/test into a temporary folder, for the layout
# under a prefix other than /usr.
# Alone: ./dev.sh test package, or bash scripts/test_steps/50-package.sh

# Run alone, this file needs the library that dev.sh has already loaded.
# shellcheck source=SCRIPTDIR/../lib.sh
declare -F test_step >/dev/null || source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

# dpkg-dev brings dpkg-shlibdeps, dpkg-buildflags and dpkg-parsechangelog; CPack finds the
# programs to hand to dpkg-shlibdeps with file.
test_packages+=(desktop-file-utils appstream dpkg-dev file lintian)
test_step package test_package \
    "build/package: the Debian package, checked, installed, tested end to end, purged"

# In a subshell, so that the trap ends with the step.
test_package() (
    set -euo pipefail
    local started=$SECONDS app_id=example.ostwick.Lurrin build=build/package
    local installed=false staging=""
    fail() {
        echo "FAIL package: $*" >&2
        exit 1
    }
    purge() { apt_get_quietly purge -y -qq lurrin; }
    # Also when a check fails: the machine is left without the package, and without its
    # registry file, which a plain remove would keep as a conffile.
    trap '[ "$installed" = false ] || purge >/dev/null || true
          [ -z "$staging" ] || rm -rf "$staging"' EXIT

    # Installing over a LURRIN that is there already would test that one's registry file, and
    # purging would then take it away.
    if dpkg-query -W -f='${db:Status-Abbrev}' lurrin 2>/dev/null | grep -qv '^un'; then
        fail "a lurrin package is on this machine already; remove it first:" \
             "apt-get purge lurrin"
    fi

    # --- The package -------------------------------------------------------------------------
    # Built for /usr, so that the registry file compiled into the program,
    # /etc/lurrin/machine.reg, is the one the package installs; with Debian's hardening flags,
    # as Debian's own builds have them.
    local package_arguments=()
    package_build_arguments
    configure_and_build package "${package_arguments[@]}"

    local version registry deb
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    registry=$(sed -n 's/^LURRIN_MACHINE_REGISTRY:[A-Z]*=//p' "$build/CMakeCache.txt")
    [ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
    [ "$registry" = /etc/lurrin/machine.reg ] ||
        fail "the package build reads its registry file from '$registry'," \
             "not from /etc/lurrin/machine.reg"
    deb="$build/lurrin_${version}_$(dpkg --print-architecture).deb"

    # The release notes in the package and in the metainfo name the version being packaged.
    local logged released
    logged=$(dpkg-parsechangelog -l packaging/changelog -S Version)
    released=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
        "$build/packaging/$app_id.metainfo.xml" | head -n 1)
    [ "$logged" = "$version" ] ||
        fail "packaging/changelog is at version $logged, the project at $version"
    [ "$released" = "$version" ] ||
        fail "the newest release in the metainfo is $released, the project is at $version"

    desktop-file-validate "packaging/$app_id.desktop"
    appstreamcli validate --no-net "$build/packaging/$app_id.metainfo.xml"

    rm -f "$deb"
    (cd "$build" && cpack -G DEB)
    [ -f "$deb" ] || fail "cpack made no $deb: $(ls "$build"/*.deb 2>/dev/null)"
    local contents depends path
    contents=$(dpkg-deb -c "$deb" | awk '{print substr($6, 2)}')
    for path in /usr/bin/lurrin /usr/libexec/lurrin/msinfo32 "$registry" \
        "/usr/share/applications/$app_id.desktop" "/usr/share/metainfo/$app_id.metainfo.xml" \
        "/usr/share/icons/hicolor/32x32/apps/$app_id.png" /usr/share/doc/lurrin/copyright; do
        grep -qxF "$path" <<<"$contents" || fail "$deb has no $path"
    done
    # Both halves of Depends: the fonts set by hand, the libraries found by dpkg-shlibdeps.
    depends=$(dpkg-deb -f "$deb" Depends)
    [[ $depends == *fonts-liberation* && $depends == *libqt6widgets6* ]] ||
        fail "Depends lacks the fonts or the Qt libraries: $depends"
    local recommends
    recommends=$(dpkg-deb -f "$deb" Recommends)
    [[ $recommends == *qt6-wayland* ]] ||
        fail "Recommends lacks qt6-wayland, the Wayland plugin: '$recommends'"
    echo "Built $deb; Depends: $depends; Recommends: $recommends"

    lintian --fail-on error "$deb"
    echo "lintian found no errors in $deb"

    # --- Installed ---------------------------------------------------------------------------
    installed=true
    apt_get_quietly install -y -qq "./$deb"
    echo "Installed files:"
    dpkg -L lurrin | sort | while read -r path; do [ -d "$path" ] || echo "    $path"; done

    desktop-file-validate "/usr/share/applications/$app_id.desktop"
    appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml"
    local size picture
    for size in 32 48 64 128 256; do
        picture="/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
        [[ $(file -b "$picture") == "PNG image data, $size x $size,"* ]] ||
            fail "$picture is not a $size px PNG: $(file -b "$picture" 2>&1)"
    done
    [ ! -e /usr/bin/msinfo32 ] || fail "msinfo32 is on the PATH, in /usr/bin"
    [ -x /usr/libexec/lurrin/msinfo32 ] || fail "no program /usr/libexec/lurrin/msinfo32"
    grep -qxF '"PATH"="/usr/libexec/lurrin/msinfo32"' "$registry" ||
        fail "$registry does not point at /usr/libexec/lurrin/msinfo32: $(cat "$registry")"
    dpkg-query -W -f='${Conffiles}' lurrin | grep -qF " $registry " ||
        fail "$registry is not a conffile of the package"

    # Every run in tests/e2e/runs/, one after another. System Information opens only through
    # the registry file compiled in, /etc/lurrin/machine.reg, as no machine.reg lies beside
    # /usr/bin/lurrin.
    # The installed program builds its registry file's path from pieces, where no search of the
    # binary finds it; the runs that need it are told.
    LURRIN_E2E_MACHINE_REGISTRY=$registry tests/e2e/run_e2e.sh /usr/bin/lurrin

    purge
    installed=false
    for path in /usr/bin/lurrin /usr/libexec/lurrin /etc/lurrin \
        "/usr/share/applications/$app_id.desktop"; do
        [ ! -e "$path" ] || fail "$path is still there after the package was purged"
    done
    echo "Purged the package again"

    # --- cmake --install ---------------------------------------------------------------------
    # build/test has the default prefix, /usr/local, where everything lies under the prefix and
    # so moves with --prefix; anything installed outside it would show in the staging folder.
    build_main
    local prefix=/opt/lurrin relative
    staging=$(mktemp -d "${TMPDIR:-/tmp}/lurrin-install.XXXXXX")
    DESTDIR="$staging" cmake --install build/test --prefix "$prefix" >/dev/null
    echo "cmake --install build/test --prefix $prefix, with DESTDIR=$staging:"
    (cd "$staging" && find . ! -type d | sort | sed 's/^\./    /')
    local outside
    outside=$(find "$staging" ! -type d ! -path "$staging$prefix/*")
    [ -z "$outside" ] || fail "installed outside the prefix: $outside"
    for relative in bin/lurrin libexec/lurrin/msinfo32 etc/lurrin/machine.reg \
        "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
        "share/icons/hicolor/32x32/apps/$app_id.png" \
        "share/icons/hicolor/256x256/apps/$app_id.png" share/man/man1/lurrin.1.gz \
        share/doc/lurrin/copyright share/doc/lurrin/changelog.gz; do
        [ -f "$staging$prefix/$relative" ] || fail "cmake --install put no $relative in $prefix"
    done
    # The build tree's copy stays in the build tree: one beside bin/lurrin would win over etc.
    outside=$(find "$staging$prefix" -name machine.reg ! -path "*/etc/lurrin/machine.reg")
    [ -z "$outside" ] || fail "a second machine.reg was installed: $outside"
    if grep -qF "$PWD/build" "$staging$prefix/etc/lurrin/machine.reg"; then
        fail "the installed machine.reg points into the build tree:" \
             "$(cat "$staging$prefix/etc/lurrin/machine.reg")"
    fi
    echo "The package and the install passed in $((SECONDS - started)) s"
)

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    cd "$(dirname "${BASH_SOURCE[0]}")/../.."
    test_package
fi
