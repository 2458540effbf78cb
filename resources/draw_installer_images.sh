#!/usr/bin/env bash
# Redraws the Windows installer's two pictures with ImageMagick, from the icon beside this
# script (draw_images.sh draws it): the header of the inner pages, 150x57, and the side of the
# welcome and finish pages, 164x314, the sizes the installer's Modern UI shows them at.
# Run from anywhere; the pictures are written next to this script.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
header="$here/installer-header.bmp"
side="$here/installer-side.bmp"

# Byte-stable between runs: BMP holds no time, and -strip leaves out the colour profile.
# 24-bit, bottom-up BMP version 3, the one that NSIS loads.
bmp=(-strip -background white -alpha remove -alpha off -type TrueColor)

# --- Header: on the white of the inner pages' header, the 48 px icon and the name -----------
convert -size 150x57 xc:white \
    \( "$here/lurrin-48.png" \) -geometry +96+4 -composite \
    -font Liberation-Sans-Bold -pointsize 15 -fill '#123f70' -kerning 1 \
    -annotate +8+28 'LURRIN' \
    -font Liberation-Sans -pointsize 8 -fill '#4a6a8a' -kerning 0 -annotate +9+42 'meta tag composer' \
    "${bmp[@]}" "BMP3:$header"

# --- Side: the logo's blue, deep at the foot, with the 128 px icon and the name -------------
convert -size 164x314 gradient:'#2a7fc8-#123d6e' \
    \( "$here/lurrin-128.png" \) -geometry +18+40 -composite \
    -font Liberation-Sans-Bold -pointsize 26 -fill white -kerning 2 \
    -gravity north -annotate +0+186 'LURRIN' \
    -font Liberation-Sans -pointsize 11 -fill '#cfe3f5' -kerning 0.5 -annotate +0+222 'meta tag composer' \
    -gravity northwest "${bmp[@]}" "BMP3:$side"

for out in "$header" "$side"; do
    printf '%s: %s, %s bytes\n' "$(basename "$out")" \
        "$(identify -format '%wx%h, %[type]' "$out")" "$(stat -c %s "$out")"
done
