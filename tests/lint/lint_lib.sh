#!/usr/bin/env bash
# What the checkout-wide lint checks share; sourced by them, from the checkout's top folder.

# Exits 77 (skipped), saying why under the check's name ($1), when one of the tools (the rest)
# is missing or git lists no files here.
need_checkout() {
    local check=$1 tool problem
    shift
    for tool in "$@" git; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP $check: $tool is not installed"
            exit 77
        fi
    done
    # Not a checkout, or one that git refuses, as it does one of another owner's.
    if ! problem=$(git rev-parse --is-inside-work-tree 2>&1 >/dev/null); then
        echo "SKIP $check: git lists no files in $PWD: $problem"
        exit 77
    fi
}

# The checkout's files, committed or new (ignored ones aside), that match the git pathspecs given
# ("." for all), NUL-separated. A file deleted from the working tree but not yet from the
# index is left out.
checkout_files() {
    local file
    while IFS= read -r -d '' file; do
        if [[ -f $file ]]; then printf '%s\0' "$file"; fi
    done < <(git ls-files -z --cached --others --exclude-standard -- "$@")
}
