/*
 * Checks that the on-platform mark reacts to the grid and to fadeOut. Setting a cell to the value
 * a mark was created with takes that mark off the layer and clears its listener, while a mark with
 * another value stays. A mark that was already taken off the stage no longer reacts. fadeOut
 * lowers the opacity over its time and then removes the mark.
 */
#include "game/arena/grid/dzOnPlatformSprite.h"

#include "tests/game/arena/grid/GridTestSupport.h"

#include <gtest/gtest.h>

namespace {

using tvtest::GridTest;

TEST_F(GridTest, ScorchMarkLeavesOnlyWithItsCell)
{
    setPlatforms(rowRun(2, 0, 3));
    dzOnPlatformSprite* onDestroyed = dzOnPlatformSprite::create(61);
    dzOnPlatformSprite* onOther = dzOnPlatformSprite::create(62);
    ASSERT_NE(onDestroyed, nullptr);
    ASSERT_NE(onOther, nullptr);
    // Retained so the pointers stay valid after the grid takes the marks off the layer; each
    // retain is matched by a release before the test ends.
    onDestroyed->retain();
    onOther->retain();
    layer->addChild(onDestroyed, 43);
    layer->addChild(onOther, 43);
    grid->setCellValue(1, 61);
    EXPECT_EQ(onDestroyed->getParent(), nullptr);
    EXPECT_EQ(onDestroyed->listener, nullptr);
    EXPECT_EQ(onOther->getParent(), layer);
    onDestroyed->release();
    // Off stage it hears nothing.
    onOther->removeFromParent();
    // The value now matches onOther, but it has already left the layer, so it must not still be
    // listening.
    grid->setCellValue(1, 62);
    EXPECT_EQ(onOther->listener, nullptr);
    onOther->release();
}

TEST_F(GridTest, ScorchMarkFadesOutThenLeaves)
{
    dzOnPlatformSprite* mark = dzOnPlatformSprite::create(5);
    layer->addChild(mark);
    mark->retain();
    mark->fadeOut(0.1f);
    // Halfway through the 0.1 s fade, the mark is still parented but partly transparent; after
    // 0.15 s in all, it is gone.
    run(0.05f);
    EXPECT_EQ(mark->getParent(), layer);
    EXPECT_LT(mark->getOpacity(), 255);
    run(0.1f);
    EXPECT_EQ(mark->getParent(), nullptr);
    mark->release();
}

} // namespace
