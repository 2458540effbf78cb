#!/usr/bin/env bash
# Includes run as cmake/layers.txt says: each file includes only files of its own room and of
# the rooms that room may use, and Qt only in a room with Qt; and only platform/ reaches the
# operating system. A file's room is the one the build gives it (LAYERS_FOLDER/sources.txt,
# which the configure writes), else the one of its folder. An include is resolved as the
# compiler finds it, against the including file's folder and its room's include folders
# (LAYERS_FOLDER/includes.txt), so "../x.h", "x.h" with no folder and blanks all count.
# Prints each include that breaks this, as FILE:LINE: why, and fails if there is one.
# Usage: include_layers.sh SOURCE_DIR LAYERS_FOLDER
set -euo pipefail
source_dir=${1:?usage: include_layers.sh SOURCE_DIR LAYERS_FOLDER}
layers=${2:?usage: include_layers.sh SOURCE_DIR LAYERS_FOLDER}
cd "$source_dir"
for file in cmake/layers.txt "$layers/sources.txt" "$layers/includes.txt"; do
    [[ -r $file ]] || { echo "include_layers.sh: cannot read $file" >&2; exit 2; }
done

faults=0
fault() {
    echo "$1"
    faults=$((faults + 1))
}

# The table: each room's folder, Qt, and every room it reaches (its uses, and theirs).
declare -A room_folder room_qt reach
rooms=()
while read -r room folder qt uses; do
    [[ -z $room || $room == \#* ]] && continue
    room_folder[$room]=$folder
    room_qt[$room]=$qt
    reached=" "
    for used in $uses; do
        [[ $used == - ]] && continue
        reached+="$used ${reach[$used]:-} "
    done
    reach[$room]=$reached
    rooms+=("$room")
done <cmake/layers.txt

# The build's view: the folders it was configured from and into, each listed file's room, and
# each room's include folders as paths relative to the source folder, or @build/... .
configured_source=
configured_build=
declare -A owner room_includes
while read -r kind room path; do
    case $kind in
        source) configured_source=$room${path:+ $path} ;;
        build) configured_build=$room${path:+ $path} ;;
        file) [[ -n ${owner[$path]:-} ]] || owner[$path]=$room ;;
    esac
done <"$layers/sources.txt"
while read -r room folder; do
    [[ -z $folder ]] && continue
    if [[ $folder == "$configured_build" || $folder == "$configured_build"/* ]]; then
        folder=@build${folder#"$configured_build"}
    elif [[ $folder == "$configured_source" ]]; then
        folder=.
    elif [[ $folder == "$configured_source"/* ]]; then
        folder=${folder#"$configured_source"/}
    else
        continue
    fi
    [[ " ${room_includes[$room]:-} " == *" $folder "* ]] || room_includes[$room]+=" $folder"
done <"$layers/includes.txt"

# normalise PATH: the path without "." and ".." steps and doubled slashes, into `normalised`;
# fails for a path that climbs out of the tree.
normalise() {
    local -a parts kept=()
    local part
    IFS=/ read -ra parts <<<"$1"
    for part in "${parts[@]}"; do
        case $part in
            '' | .) ;;
            ..) ((${#kept[@]})) || return 1
                unset 'kept[-1]' ;;
            *) kept+=("$part") ;;
        esac
    done
    normalised=$(IFS=/; echo "${kept[*]}")
}

# room_of FILE: the room of a file of the tree, into `room`; empty when it has none.
room_of() {
    room=${owner[$1]:-}
    [[ -n $room ]] && return
    local candidate best_length=-1 length
    local -a best=()
    for candidate in "${rooms[@]}"; do
        local folder=${room_folder[$candidate]}
        if [[ $1 == "$folder"/* ]]; then
            length=${#folder}
            if ((length > best_length)); then
                best_length=$length best=("$candidate")
            elif ((length == best_length)); then
                best+=("$candidate")
            fi
        fi
    done
    ((${#best[@]} == 1)) && room=${best[0]}
    return 0
}

# resolve FILE KIND NAME: the file that `#include <NAME>` or `"NAME"` in FILE reaches, into
# `resolved` (a path in the tree, or @build/... for one the build makes); empty when none.
resolve() {
    local file=$1 kind=$2 name=$3 folder
    local -a folders=() searched
    resolved=
    [[ $kind == '"' ]] && folders+=("$(dirname "$file")")
    room_of "$file"
    # A room this build leaves out (the fuzz targets, say) is taken to search the source folder.
    if [[ -n $room ]]; then
        read -ra searched <<<"${room_includes[$room]:-.}"
        folders+=("${searched[@]}")
    fi
    for folder in "${folders[@]}"; do
        if [[ $folder == @build* ]]; then
            normalise "${folder#@build}/$name" || continue
            if [[ -f $configured_build/$normalised ]]; then
                resolved=@build/$normalised
                return
            fi
        else
            normalise "$folder/$name" || continue
            if [[ -f $normalised ]]; then
                resolved=$normalised
                return
            fi
        fi
    done
}

qt_header='^(Q[A-Za-z0-9_]*|Qt[A-Za-z]*/.*|private/.*|qpa/.*|q[a-z0-9_]+[.]h)$'
listed=$(find . \( -path ./.git -o -path './build*' \) -prune -o -type f \( -name '*.h' \
              -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h.in' \) \
              -print | sed 's|^[.]/||' | sort)
mapfile -t files <<<"$listed"
for file in "${files[@]}"; do
    room_of "$file"
    [[ -n $room ]] || fault "$file:1: in no room of cmake/layers.txt"
done
status=0
includes=$(grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' -- "${files[@]}") ||
    status=$?
((status <= 1)) || exit 2
pattern='^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]*)[>"]'
while IFS= read -r hit; do
    [[ $hit =~ $pattern ]] || continue
    file=${BASH_REMATCH[1]} line=${BASH_REMATCH[2]} kind=${BASH_REMATCH[3]} name=${BASH_REMATCH[4]}
    room_of "$file"
    from=$room
    [[ -n $from ]] || continue
    if [[ $name =~ $qt_header ]]; then
        [[ ${room_qt[$from]} == yes ]] ||
            fault "$file:$line: <$name>: Qt in $from, a room without Qt"
        continue
    fi
    resolve "$file" "$kind" "$name"
    if [[ -z $resolved ]]; then
        [[ $kind == '"' ]] && fault "$file:$line: \"$name\" is no file that $from may include"
        continue
    fi
    if [[ $resolved == @build/* ]]; then
        # A header the build makes belongs to the room of the folder it is made in.
        room_of "${resolved#@build/}"
    else
        room_of "$resolved"
    fi
    to=$room
    if [[ -z $to ]]; then
        fault "$file:$line: includes $resolved, which is in no room of cmake/layers.txt"
        continue
    fi
    [[ $to == "$from" || ${room_folder[$to]:-} == cmake || ${reach[$from]} == *" $to "* ]] ||
        fault "$file:$line: $from includes $resolved, of $to, which it may not use"
done <<<"$includes"

# The operating system is reached through platform/ alone. Elsewhere a part that differs by
# system is a file of its own in a folder named for it, linux/ or windows/, which CMake picks:
# only such a file includes a system's own header, and no file asks which system it is built
# for. tests/platform/ tests the seam itself; tests/e2e/windows/ holds Windows helper programs.
os_headers='(windows|win[a-z0-9]*|shellapi|shlobj|shlwapi|psapi|tlhelp32|io|direct|process|conio'
os_headers+='|unistd|fcntl|malloc|dlfcn|pwd|grp|spawn|poll|termios|pthread|dirent|sched|syslog'
os_headers+='|libgen|fnmatch|glob|wordexp)[.]h|(sys|linux|asm|mach|arpa|netinet)/[^>"]+'
os_macros='_WIN32|_WIN64|WIN32|_WINDOWS|__WIN32__|__CYGWIN__|__MINGW32__|__MINGW64__|__linux__'
os_macros+='|__linux|linux|__gnu_linux__|__unix__|__unix|unix|__APPLE__|__MACH__|__FreeBSD__'
os_macros+='|__NetBSD__|__OpenBSD__|__ANDROID__|__GLIBC__|_POSIX_VERSION|Q_OS_[A-Z0-9_]+'
# forbid_outside_platform WHY WHERE GREP_ARGS...: no C or C++ line outside platform/ (and, with
# WHERE "shared", outside the per-system folders) matches; GREP_ARGS end with the pattern.
forbid_outside_platform() {
    local why=$1 where=$2 listed hits status=0
    local -a prune=(-path ./.git -o -path './build*' -o -path ./platform -o -path ./tests/platform
                    -o -path ./tests/e2e/windows) files
    shift 2
    [[ $where == shared ]] && prune+=(-o -path '*/linux' -o -path '*/windows')
    # Apart, so that a failing find fails the check instead of finding nothing.
    listed=$(find . \( "${prune[@]}" \) -prune -o -type f \( -name '*.h' -o -name '*.hpp' \
                  -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h.in' \) -print |
             sed 's|^[.]/||' | sort)
    mapfile -t files <<<"$listed"
    hits=$(grep -nHE "$@" -- "${files[@]}") || status=$?
    ((status <= 1)) || exit 2
    if [[ -n $hits ]]; then
        while IFS= read -r hit; do
            fault "${hit%%:*}:$(cut -d: -f2 <<<"$hit"): outside platform/, $why"
        done <<<"$hits"
    fi
}
forbid_outside_platform "a shared file includes the operating system's own header" shared \
    -i "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($os_headers)[>\"]"
forbid_outside_platform "a file asks which operating system it is built for" everywhere \
    "^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif|elifdef|elifndef)[[:space:]].*\\b($os_macros)\\b"

if ((faults)); then
    echo "$faults layering fault(s)"
    exit 1
fi
echo "Every include runs as cmake/layers.txt says, and only platform/ reaches the operating system."
