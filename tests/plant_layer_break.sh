#!/usr/bin/env bash
# Plants one break of the layers in a copy of the tree and checks that include_layers.sh
# rejects it, naming the planted line.
# Usage: plant_layer_break.sh SOURCE_DIR LAYERS_FOLDER SCRATCH_DIR FILE LINE
set -euo pipefail
source_dir=$1 layers=$2 scratch=$3 file=$4 line=$5
rm -rf "$scratch"
mkdir -p "$scratch"
tar -C "$source_dir" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$scratch" -xf -
[[ -f $scratch/$file ]] || { echo "no file $file to plant the break in" >&2; exit 2; }
{ printf '%s\n' "$line"; cat "$scratch/$file"; } >"$scratch/$file.planted"
mv "$scratch/$file.planted" "$scratch/$file"
status=0
output=$("$source_dir/tests/include_layers.sh" "$scratch" "$layers") || status=$?
printf '%s\n' "$output"
if ((status != 1)); then
    echo "include_layers.sh ended with $status, not 1, on: $file: $line" >&2
    exit 1
fi
if ! grep -qF "$file:1:" <<<"$output"; then
    echo "include_layers.sh failed, but without naming the planted $file:1" >&2
    exit 1
fi
rm -rf "$scratch"
