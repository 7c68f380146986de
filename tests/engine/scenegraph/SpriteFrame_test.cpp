/*
 * Checks that cloning a frame made with a null texture gives a distinct object with the same rect,
 * rotation, offset and original size, and still no texture. Clearing the pool at the end frees the
 * autoreleased frames.
 */
#include "engine/scenegraph/SpriteFrame.h"

#include "engine/foundation/AutoreleasePool.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(SpriteFrameTest, CloneKeepsValuesAndTexture)
{
    SpriteFrame* original = SpriteFrame::createWithTexture(nullptr, Rect(1, 2, 3, 4), true, Vec2(5, 6), Size(7, 8));
    ASSERT_NE(original, nullptr);
    SpriteFrame* copy = original->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_TRUE(copy->getRectInPixels().equals(original->getRectInPixels()));
    EXPECT_TRUE(copy->isRotated());
    EXPECT_TRUE(copy->getOffset().equals(Vec2(5, 6)));
    EXPECT_TRUE(copy->getOriginalSize().equals(Size(7, 8)));
    EXPECT_EQ(copy->getTexture(), nullptr);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

} // namespace
