/*
 * Checks DesignResolutionLayout::compute, which takes a frame size and a stored design size and
 * returns a scale, a design width and a viewport in frame pixels, or nothing when either size is
 * empty or negative. In every tabled case the viewport is the 1138 x 640 stage scaled by the
 * layout's scale and centred in the frame, so a negative origin means the stage's side bands fall
 * outside. A second run fed the returned design width shows how the result depends on the stored
 * width. The always-visible 960 x 640 arena is checked to land inside a range of frames.
 */
#include "engine/window/DesignResolution.h"

#include <gtest/gtest.h>

using engine::DesignResolutionLayout;
using engine::Size;

namespace {

// One frame and stored design width with the scale, design width and viewport rectangle the layout
// must produce.
struct LayoutCase {
    Size frame;
    float storedDesignWidth;
    float scale;
    float designWidth;
    float x, y, w, h;
};

} // namespace

TEST(DesignResolution, FramesOfEveryAspectFollowTheStageRule)
{
    // Worked rows: for 1920 x 1080 the scale is 1080 / 640 = 1.6875. The width is 1138 x 1.6875 =
    // 1920.375, and x = (1920 - 1920.375) / 2 = -0.1875. For 1024 x 768 from 1138 the scale is
    // 1024 / 1138. The height is 575.89, and y = (768 - 575.89) / 2 = 96.06. From 960 the scale is
    // 1024 / 960 = 1.0667, so the width is 1213.87 and x = (1024 - 1213.87) / 2 = -94.93.
    const LayoutCase cases[] = {
        { { 960, 640 }, 960, 1.0f, 1138, -89.0f, 0.0f, 1138.0f, 640.0f },
        { { 1680, 1050 }, 1138, 1.640625f, 1138, -93.515625f, 0.0f, 1867.03125f, 1050.0f },
        { { 1920, 1080 }, 1138, 1.6875f, 1138, -0.1875f, 0.0f, 1920.375f, 1080.0f },
        { { 2560, 1080 }, 1138, 1.6875f, 1138, 319.8125f, 0.0f, 1920.375f, 1080.0f },
        { { 1024, 768 }, 1138, 0.8998243f, 960, 0.0f, 96.05624f, 1024.0f, 575.8875f },
        { { 1024, 768 }, 960, 1.0666667f, 960, -94.93333f, 42.66667f, 1213.8667f, 682.66667f },
        // Wider than 16:9 but limited by the width: the stage fits the width.
        { { 3000, 1080 }, 1138, 1.6875f, 1138, 539.8125f, 0.0f, 1920.375f, 1080.0f },
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << " x " << c.frame.height << " from " << c.storedDesignWidth);
        auto layout = DesignResolutionLayout::compute(c.frame, Size(c.storedDesignWidth, 640));
        ASSERT_TRUE(layout.has_value());
        EXPECT_NEAR(layout->scale, c.scale, 1e-5);
        // Exact comparison: the design width is one of the two stage widths, never a computed
        // fraction.
        EXPECT_EQ(layout->designWidth, c.designWidth);
        EXPECT_NEAR(layout->viewport.origin.x, c.x, 1e-3);
        EXPECT_NEAR(layout->viewport.origin.y, c.y, 1e-3);
        EXPECT_NEAR(layout->viewport.size.width, c.w, 1e-3);
        EXPECT_NEAR(layout->viewport.size.height, c.h, 1e-3);
    }
}

TEST(DesignResolution, RunningTwiceOnANarrowFrameShowsOnlyTheArena)
{
    Size frame(1024, 768);
    auto first = DesignResolutionLayout::compute(frame, Size(1138, 640));
    ASSERT_TRUE(first.has_value());
    // The whole 1138-point stage fits the width.
    EXPECT_NEAR(first->viewport.size.width, 1024.0f, 1e-3);
    // The first run returned 960, so the second starts from the narrower stored width.
    auto second = DesignResolutionLayout::compute(frame, Size(first->designWidth, 640));
    ASSERT_TRUE(second.has_value());
    // The 960-point arena fits the width; the side bands fall outside.
    EXPECT_NEAR(960.0f * second->scale, 1024.0f, 1e-3);
    EXPECT_LT(second->viewport.origin.x, 0.0f);
}

TEST(DesignResolution, EmptyOrNegativeSizesGiveNoLayout)
{
    // A zero or negative width or height, in either the frame or the design size, yields no
    // layout.
    EXPECT_FALSE(DesignResolutionLayout::compute(Size(0, 640), Size(960, 640)));
    EXPECT_FALSE(DesignResolutionLayout::compute(Size(960, -1), Size(960, 640)));
    EXPECT_FALSE(DesignResolutionLayout::compute(Size(960, 640), Size(0, 640)));
    EXPECT_FALSE(DesignResolutionLayout::compute(Size(960, 640), Size(960, 0)));
}

TEST(DesignResolution, TheAlwaysVisibleRectIsInsideEveryFrame)
{
    const engine::Rect visible = DesignResolutionLayout::alwaysVisibleRect(Size(1138, 640));
    // 89 = (1138 - 960) / 2, so the arena sits centred in the stage.
    EXPECT_EQ(visible.origin.x, 89.0f);
    EXPECT_EQ(visible.origin.y, 0.0f);
    EXPECT_EQ(visible.size.width, 960.0f);
    EXPECT_EQ(visible.size.height, 640.0f);

    const Size frames[] = { { 960, 640 }, { 1024, 768 }, { 800, 600 }, { 1280, 1024 }, { 1680, 1050 },
        { 1920, 1080 }, { 2560, 1080 }, { 3000, 1080 }, { 1440, 960 } };
    for (const Size& frame : frames) {
        for (float stored : { 960.0f, 1138.0f }) {
            SCOPED_TRACE(testing::Message() << frame.width << " x " << frame.height << " from " << stored);
            auto layout = DesignResolutionLayout::compute(frame, Size(stored, 640));
            ASSERT_TRUE(layout.has_value());
            // The viewport spans the whole stage.
            const float left = layout->viewport.origin.x + visible.getMinX() * layout->scale;
            const float right = layout->viewport.origin.x + visible.getMaxX() * layout->scale;
            const float bottom = layout->viewport.origin.y + visible.getMinY() * layout->scale;
            const float top = layout->viewport.origin.y + visible.getMaxY() * layout->scale;
            // The 1e-3 slack absorbs float rounding where the arena exactly meets a frame edge.
            EXPECT_GE(left, -1e-3f);
            EXPECT_LE(right, frame.width + 1e-3f);
            EXPECT_GE(bottom, -1e-3f);
            EXPECT_LE(top, frame.height + 1e-3f);
        }
    }
}
