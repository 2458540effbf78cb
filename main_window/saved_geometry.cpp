/*
 * Converts the frame's four pixel measures to twips and then to decimal text, each paired with its
 * setting key, or gives an empty list when minimized.
 */
#include "main_window/saved_geometry.h"

#include "text/decimal.h"
#include "window_kit/twips.h"

namespace lurrin {

std::vector<SettingValue> geometryToSave(const PixelRect& outerFrame, bool minimized) {
    if (minimized) return {};
    return {
        {u"MainLeft", decimalText(pixelsToTwips(outerFrame.left))},
        {u"MainTop", decimalText(pixelsToTwips(outerFrame.top))},
        {u"MainWidth", decimalText(pixelsToTwips(outerFrame.width))},
        {u"MainHeight", decimalText(pixelsToTwips(outerFrame.height))},
    };
}

}  // namespace lurrin
