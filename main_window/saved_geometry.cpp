#include "main_window/saved_geometry.h"

#include "window_kit/twips.h"

namespace lurrin {

namespace {

std::u16string integerText(int value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

}  // namespace

std::vector<SettingValue> geometryToSave(const PixelRect& outerFrame, bool minimized) {
    if (minimized) return {};
    return {
        {u"MainLeft", integerText(pixelsToTwips(outerFrame.left))},
        {u"MainTop", integerText(pixelsToTwips(outerFrame.top))},
        {u"MainWidth", integerText(pixelsToTwips(outerFrame.width))},
        {u"MainHeight", integerText(pixelsToTwips(outerFrame.height))},
    };
}

}  // namespace lurrin
