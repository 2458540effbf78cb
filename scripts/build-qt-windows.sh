#!/usr/bin/env bash
# Builds a static Qt for 64-bit Windows from Debian's own qt6-base source package, with the
# mingw-w64 posix toolchain and Debian's Qt host tools (moc, rcc, uic), and keeps it in a cache
# folder keyed by the version and the options, so that a machine pays the build once.
#
#   scripts/build-qt-windows.sh           build when missing, print the prefix
#   scripts/build-qt-windows.sh --prefix  print the prefix it would use, build nothing
#
# JOBS sets the build's parallel jobs (default: all cores). The source comes through a private
# apt configuration, so the machine's own apt sources and lists stay as they are. A build prints
# a line a minute while it runs, and keeps its logs beside the prefix, in PREFIX.logs/.
set -euo pipefail
# shellcheck source=scripts/progress.sh
source "$(dirname "${BASH_SOURCE[0]}")/progress.sh"

qt_package=qt6-base
qt_debian_version=6.4.2+dfsg-10
qt_version=${qt_debian_version%%+*}

# OpenGL stays on: without it the Windows platform plugin of 6.4.2 does not build. The tablet
# events need wintab.h, which Debian's source tarball leaves out.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_tabletevent=OFF
)

toolchain='set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)'

compiler=x86_64-w64-mingw32-g++-posix
if ! command -v "$compiler" >/dev/null; then
    echo "build-qt-windows.sh: $compiler missing (install g++-mingw-w64-x86-64-posix)" >&2
    exit 1
fi

# The key: what would make another build differ. The compiler's version is in it, so that a
# toolchain upgrade does not mix objects of two compilers.
key=$(printf '%s\n' "$qt_debian_version" "${qt_options[@]}" "$toolchain" \
          "$("$compiler" --version | head -n 1)" | sha256sum | cut -c 1-12)
# HOME may be unset where a CI job starts this; the user's own home then.
: "${HOME:=$(getent passwd "$(id -u)" | cut -d : -f 6)}"
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/lurrin
prefix=$cache_root/qt-$qt_version-$key
stamp=$prefix/.lurrin-qt-complete

if [ "${1:-}" = --prefix ]; then
    echo "$prefix"
    exit 0
fi
if [ -f "$stamp" ]; then
    echo "$prefix"
    exit 0
fi

# One build at a time for a key: two test runs on one machine would otherwise build into the
# same folders and remove each other's work. The second waits, then finds the first's build.
mkdir -p "$cache_root"
exec 9>"$cache_root/.qt-$qt_version-$key.lock"
flock 9
if [ -f "$stamp" ]; then
    echo "$prefix"
    exit 0
fi

started=$SECONDS
work=$cache_root/work-qt-$qt_version-$key
# The logs of the last build, kept when it succeeds as when it fails.
logs=$prefix.logs
rm -rf "$work" "$prefix" "$logs"
mkdir -p "$work" "$logs"
log() { echo "build-qt-windows.sh: $*" >&2; }

# --- The source, through apt with nothing of the system's configuration -------------------
# The deb-src twin of the machine's own Debian entry: same mirror, suite and signing key.
debian_entry() {
    local codename file
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        # One deb822 stanza per paragraph; the first of type deb on this codename wins.
        awk -v codename="$codename" '
            BEGIN { RS = ""; FS = "\n" }
            {
                types = uris = suites = comps = signed = ""
                for (i = 1; i <= NF; i++) {
                    if ($i ~ /^Types:/) types = substr($i, 7)
                    else if ($i ~ /^URIs:/) uris = substr($i, 6)
                    else if ($i ~ /^Suites:/) suites = substr($i, 8)
                    else if ($i ~ /^Components:/) comps = substr($i, 12)
                    else if ($i ~ /^Signed-By:/) signed = substr($i, 11)
                }
                if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " codename " ")) {
                    printf "Types: deb-src\nURIs:%s\nSuites: %s\nComponents:%s\n", uris, codename, comps
                    if (signed != "") printf "Signed-By:%s\n", signed
                    found = 1
                    exit
                }
            }
            END { exit found ? 0 : 1 }' "$file" && return 0
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        # deb [options] URI SUITE COMPONENTS...
        awk -v codename="$codename" '
            $1 == "deb" {
                i = 2; opts = ""
                if ($i ~ /^\[/) { while ($i !~ /\]$/) { opts = opts " " $i; i++ } opts = opts " " $i; i++ }
                if ($(i + 1) != codename) next
                line = "deb-src" opts
                for (j = i; j <= NF; j++) line = line " " $j
                print line
                found = 1
                exit
            }
            END { exit found ? 0 : 1 }' "$file" | sed 's/^/LIST /' && return 0
    done
    return 1
}

apt_dir=$work/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
: >"$apt_dir/sources.list"
if ! entry=$(debian_entry); then
    log "no Debian entry for $(. /etc/os-release && echo "$VERSION_CODENAME") in /etc/apt"
    exit 1
fi
case $entry in
    LIST\ *) echo "${entry#LIST }" >"$apt_dir/sources.list" ;;
    *) echo "$entry" >"$apt_dir/sources.list.d/debian-src.sources" ;;
esac
apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "Debug::NoLocking=1"
    # The files land in folders of this user's; apt's download user may not write there.
    -o "APT::Sandbox::User=$(id -un)"
)
log "fetching $qt_package $qt_debian_version (log: $logs/fetch.log)"
download=$work/download
mkdir -p "$download"
fetch() {
    apt-get "${apt_options[@]}" -q update &&
        (cd "$download" && apt-get "${apt_options[@]}" -q source --download-only \
            "$qt_package=$qt_debian_version")
}
run_with_progress "build-qt-windows.sh: fetching" "$logs/fetch.log" fetch || {
    tail -n 40 "$logs/fetch.log" >&2
    exit 1
}

# apt has checked the files against the signed index; the tarball is checked here against the
# .dsc as well, and dpkg-source checks every file again while it unpacks.
dsc=$download/${qt_package}_${qt_debian_version}.dsc
checked=0
while read -r sum _ name; do
    [ -n "$name" ] || continue
    actual=$(sha256sum "$download/$name" | cut -d ' ' -f 1)
    if [ "$actual" != "$sum" ]; then
        log "$name: sha256 $actual, the .dsc says $sum"
        exit 1
    fi
    checked=$((checked + 1))
done < <(awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on' "$dsc")
if ! ls "$download"/*.orig.tar.* >/dev/null 2>&1 || [ "$checked" -lt 2 ]; then
    log "the .dsc lists no tarballs to check"
    exit 1
fi
log "sha256 of $checked files match $dsc"
# Debian's signing keys are not needed: the .dsc came through the signed index. Its patches
# apply with a few warnings about a patch of a file that is not built here.
run_with_progress "build-qt-windows.sh: unpacking" "$logs/unpack.log" \
    dpkg-source --no-copy -x "$dsc" "$work/source" || {
    cat "$logs/unpack.log" >&2
    exit 1
}
rm -rf "$download" "$apt_dir"

# --- The build ------------------------------------------------------------------------------
printf '%s\n' "$toolchain" >"$work/toolchain.cmake"
log "configuring Qt $qt_version for Windows into $prefix (log: $logs/configure.log)"
run_with_progress "build-qt-windows.sh: configuring" "$logs/configure.log" \
    cmake -S "$work/source" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    "${qt_options[@]}" || {
    tail -n 40 "$logs/configure.log" >&2
    exit 1
}
log "building, which takes half an hour on two cores (log: $logs/build.log)"
run_with_progress "build-qt-windows.sh: building" "$logs/build.log" \
    cmake --build "$work/build" --parallel "${JOBS:-$(nproc)}" || {
    tail -n 40 "$logs/build.log" >&2
    exit 1
}
run_with_progress "build-qt-windows.sh: installing" "$logs/install.log" \
    cmake --install "$work/build" || {
    tail -n 40 "$logs/install.log" >&2
    exit 1
}
rm -rf "$work"
# Written last: a build cut short leaves no stamp, and the next run starts again.
echo "qt6-base $qt_debian_version, $(date -u +%FT%TZ), $((SECONDS - started)) s" >"$stamp"
log "done in $((SECONDS - started)) s; the logs are in $logs"
echo "$prefix"
