#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lurrin {

struct PixelRect {
    int left;
    int top;
    int width;
    int height;
};

struct SettingValue {
    std::u16string_view key;
    std::u16string text;
};

inline constexpr std::u16string_view kGeometrySection = u"Settings";

// What closing the main window writes, in writing order: its outer frame in twips, as plain
// integers. A minimized window has no meaningful frame, so nothing is written for it.
std::vector<SettingValue> geometryToSave(const PixelRect& outerFrame, bool minimized);

}  // namespace lurrin
