#!/usr/bin/env bash
# Includes run one way: the shell (app/) on top, the features below it, the shared rooms
# (window_kit/, text_edit/) below them, and text/ and platform/ at the bottom. Prints each
# include that runs back up and fails if there is one.
# Usage: include_layers.sh SOURCE_DIR
set -euo pipefail
cd "${1:?usage: include_layers.sh SOURCE_DIR}"

faults=0
# forbid FOLDER PATTERN WHY: no file in FOLDER may include a header that matches PATTERN.
forbid() {
    local folder=$1 pattern=$2 why=$3 hits
    hits=$(grep -rnE --include='*.h' --include='*.cpp' "^#include [<\"]($pattern)" "$folder" || true)
    if [[ -n $hits ]]; then
        echo "$folder: $why"
        echo "$hits" | sed 's/^/    /'
        faults=$((faults + 1))
    fi
}

features='main_window/|info_window/|about/'
forbid main_window "app/" "a feature includes the shell"
forbid info_window "app/|main_window/|about/" "the information window includes the shell or another feature"
forbid about "app/|main_window/|info_window/" "the About window includes the shell or another feature"
for room in window_kit text_edit text platform; do
    forbid "$room" "app/|$features" "a shared room includes the shell or a feature"
done
forbid window_kit "text_edit/" "the window helpers include the editor"
forbid text_edit "window_kit/(loaded_windows|message_box|window_placement|wrapping_button)" \
    "the editor includes a window helper other than the text conversion"
forbid platform "window_kit/|text_edit/" "the platform layer includes a room above it"
forbid text "window_kit/|text_edit/|platform/" "text/ includes a room above it"
# The parts that build without Qt.
for plain in text_edit/core text platform; do
    forbid "$plain" "Q[A-Za-z]+>|Qt[A-Za-z]*/" "a part without Qt includes Qt"
done

if ((faults)); then
    echo "$faults layering fault(s)"
    exit 1
fi
echo "Every include runs downwards."
