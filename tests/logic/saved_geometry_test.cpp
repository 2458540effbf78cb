/*
 * Checks which key and text pairs are saved for a window's frame, and that a minimized window
 * gives none, so there is nothing to write over an earlier position.
 */
#include "main_window/saved_geometry.h"

#include <gtest/gtest.h>

namespace lurrin {
namespace {

TEST(GeometryToSave, WritesTheOuterFrameInTwipsInOrder) {
    // A pixel is 15 twips here: -8 becomes -120 and 717 becomes 10755. The left edge is negative
    // to show that the sign is kept.
    const auto values = geometryToSave({-8, 20, 717, 590}, false);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0].key, u"MainLeft");
    EXPECT_EQ(values[0].text, u"-120");
    EXPECT_EQ(values[1].key, u"MainTop");
    EXPECT_EQ(values[1].text, u"300");
    EXPECT_EQ(values[2].key, u"MainWidth");
    EXPECT_EQ(values[2].text, u"10755");
    EXPECT_EQ(values[3].key, u"MainHeight");
    EXPECT_EQ(values[3].text, u"8850");
}

TEST(GeometryToSave, WritesNothingForAMinimizedWindow) {
    EXPECT_TRUE(geometryToSave({10, 10, 717, 590}, true).empty());
}

}  // namespace
}  // namespace lurrin
