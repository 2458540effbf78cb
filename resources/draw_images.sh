#!/usr/bin/env bash
# Redraws the LURRIN icon and logo with ImageMagick.
# Run from anywhere; the pictures are written next to this script.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
icon="$here/lurrin.png"
logo="$here/logo.jpg"
logo2x="$here/logo@2x.jpg"

# Keep the output byte-stable between runs: no timestamps, no comments.
export SOURCE_DATE_EPOCH=0
strip=(-strip -define 'png:exclude-chunks=date,time')

# --- Icon: 32x32, 16-colour palette PNG -------------------------------------
# Drawn at 8x and scaled down so the strokes get smooth edges, then reduced
# to a small palette.  A blue tile with a white "< >" tag and an amber dot
# (the "meta" between the brackets) stays readable at 32 px; the dark rim
# keeps the tile's edge visible on light and dark panels alike.  No dither:
# at this size it only adds speckles.
convert -size 256x256 xc:none \
    -fill '#123f70' -draw 'roundrectangle 0,0 255,255 48,48' \
    -fill '#1d5fa6' -draw 'roundrectangle 8,8 247,247 40,40' \
    -fill none -stroke white -strokewidth 30 \
    -draw 'stroke-linecap round stroke-linejoin round polyline 98,70 44,128 98,186' \
    -draw 'stroke-linecap round stroke-linejoin round polyline 158,70 212,128 158,186' \
    -stroke none -fill '#f5a623' -draw 'circle 128,128 128,106' \
    -filter box -resize 32x32 \
    -channel A -threshold 50% +channel \
    +dither -colors 16 "${strip[@]}" "PNG8:$icon"

# --- Larger icons: 48, 64, 128 and 256 px, full-colour PNG -------------------
# For desktop menus and software centres, which pick the size they show.  The
# same tile as above, drawn at 2048 px (each unit of the 256 px drawing becomes
# an 8x8 block, centred by the affine's offset) and scaled down to each size.
# They keep full colour and a soft alpha edge: at these sizes the 32 px icon's
# palette and hard edge would show as steps along the rim and the strokes.
sizes=(48 64 128 256)
outputs=()
for size in "${sizes[@]}"; do
    out="$here/lurrin-$size.png"
    outputs+=(\( +clone -resize "${size}x${size}" "${strip[@]}" -write "PNG32:$out" +delete \))
done
big='affine 8,0,0,8,3.5,3.5'
convert -size 2048x2048 xc:none \
    -fill '#123f70' -draw "$big roundrectangle 0,0 255,255 48,48" \
    -fill '#1d5fa6' -draw "$big roundrectangle 8,8 247,247 40,40" \
    -fill none -stroke white -strokewidth 30 \
    -draw "$big stroke-linecap round stroke-linejoin round polyline 98,70 44,128 98,186" \
    -draw "$big stroke-linecap round stroke-linejoin round polyline 158,70 212,128 158,186" \
    -stroke none -fill '#f5a623' -draw "$big circle 128,128 128,106" \
    "${outputs[@]}" null:

# --- Logo: 222x60 baseline JPEG, about 5 KB, and the same drawing at 2x -----------
# A light-to-deep blue band with the name in white and the same tag motif on the
# left.  Quality 86 lands the file near 5 KB; a thin dark frame keeps the edge
# crisp on the grey About window.  draw_logo SCALE OUT draws it SCALE times as
# large: every shape through the affine, the text at SCALE times its size and
# place, so that logo@2x.jpg is the same picture for screens of twice the
# density, not an enlarged copy.
draw_logo() {
    local k=$1 out=$2
    local scale="affine $k,0,0,$k,0,0"
    local w=$((222 * k)) h=$((60 * k))
    convert -size "${h}x${w}" gradient:'#2a7fc8-#123d6e' -rotate 90 \
        -fill none -stroke '#0c2b4f' -strokewidth 1 \
        -draw "$scale rectangle 0,0 $(awk "BEGIN{print 221+($k-1)/$k}"),$(awk "BEGIN{print 59+($k-1)/$k}")" \
        -stroke none -fill white -draw "$scale roundrectangle 10,10 49,49 8,8" \
        -fill none -stroke '#1d5fa6' -strokewidth 4.5 \
        -draw "$scale stroke-linecap round stroke-linejoin round polyline 24,20 16,30 24,40" \
        -draw "$scale stroke-linecap round stroke-linejoin round polyline 35,20 43,30 35,40" \
        -stroke none -fill '#f5a623' -draw "$scale circle 29.5,30 29.5,26.5" \
        -font Liberation-Sans-Bold -pointsize $((34 * k)) -fill white -kerning $((2 * k)) \
        -annotate "+$((60 * k))+$((42 * k))" 'LURRIN' \
        -font Liberation-Sans -pointsize "$(awk "BEGIN{print 9.5*$k}")" -fill '#cfe3f5' \
        -kerning "$(awk "BEGIN{print 0.5*$k}")" \
        -annotate "+$((62 * k))+$((53 * k))" 'meta tag composer' \
        -interlace none -sampling-factor 2x2 -quality 86 "${strip[@]}" \
        "JPEG:$out"
}
draw_logo 1 "$logo"
draw_logo 2 "$logo2x"

printf '%s: %s, %s bytes\n' \
    lurrin.png "$(identify -format '%wx%h, %k colours' "$icon")" "$(stat -c %s "$icon")" \
    logo.jpg "$(identify -format '%wx%h, %[interlace] interlace' "$logo")" "$(stat -c %s "$logo")" \
    logo@2x.jpg "$(identify -format '%wx%h, %[interlace] interlace' "$logo2x")" \
    "$(stat -c %s "$logo2x")"
for size in "${sizes[@]}"; do
    out="$here/lurrin-$size.png"
    printf '%s: %s, %s bytes\n' "lurrin-$size.png" "$(identify -format '%wx%h, %[channels]' "$out")" \
        "$(stat -c %s "$out")"
done

