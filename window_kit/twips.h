#pragma once

namespace lurrin {

// Windows are laid out in twips; Qt works in device-independent pixels, 15 twips each.
inline constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) {
    const int half = kTwipsPerPixel / 2;
    return twips >= 0 ? (twips + half) / kTwipsPerPixel : -((-twips + half) / kTwipsPerPixel);
}

constexpr int pixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

}  // namespace lurrin
