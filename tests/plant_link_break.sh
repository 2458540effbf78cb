#!/usr/bin/env bash
# Plants one break of the layers in a copy of the tree's build files and checks that the
# configure (without Qt, so that it is quick) fails on it, saying what it must.
# Usage: plant_link_break.sh SOURCE_DIR SCRATCH_DIR FILE LINE SAID CMAKE_ARGS...
set -euo pipefail
source_dir=$1 scratch=$2 file=$3 line=$4 said=$5
shift 5
rm -rf "$scratch"
mkdir -p "$scratch"
tar -C "$source_dir" --exclude=./.git --exclude=./build -cf - . | tar -C "$scratch" -xf -
[[ -f $scratch/$file ]] || { echo "no file $file to plant the break in" >&2; exit 2; }
printf '%b\n' "$line" >>"$scratch/$file"
status=0
output=$(cmake -S "$scratch" -B "$scratch/build" -DLURRIN_LOGIC_ONLY=ON -DLURRIN_BUILD_TESTS=OFF \
               -DLURRIN_BUILD_BENCHMARKS=OFF "$@" 2>&1) || status=$?
printf '%s\n' "$output"
if ((status == 0)); then
    echo "the configure passed with: $file: $line" >&2
    exit 1
fi
# CMake wraps its messages: compare with the blanks and line ends squeezed.
if ! tr -s ' \n' '  ' <<<"$output" | grep -qF "$said"; then
    echo "the configure failed, but did not say: $said" >&2
    exit 1
fi
rm -rf "$scratch"
