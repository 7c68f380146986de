/*
 * Tests Animation timing and AnimationCache ownership. Duration comes from the frames' summed
 * delay units times the delay per unit. The checks trace that for equal and unequal frames, for
 * null frames, which add nothing, and for clones, which share frame objects but copy the timing.
 * The cache test follows reference counts to show that the cache retains what it stores, releases
 * a replaced entry, and is empty after destroyInstance. TearDown destroys the cache and drains the
 * pool so that no animation outlives its test.
 */
#include "engine/scenegraph/Animation.h"

#include "engine/foundation/AutoreleasePool.h"
#include "engine/scenegraph/AnimationCache.h"
#include "engine/scenegraph/SpriteFrame.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// A textureless 4 x 4 sprite frame is enough, since only timing and ownership are checked.
SpriteFrame* makeFrame()
{
    return SpriteFrame::createWithTexture(nullptr, Rect(0, 0, 4, 4), false, Vec2(), Size(4, 4));
}

class AnimationTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        AnimationCache::destroyInstance();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
};

TEST_F(AnimationTest, OneDelayUnitPerAddedFrame)
{
    Animation* animation = Animation::create();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getLoops(), 1u);
    for (int i = 0; i < 3; ++i) {
        animation->addSpriteFrame(makeFrame());
    }
    // Each added frame counts one unit, so 3 frames at 0.1 last 0.3.
    animation->setDelayPerUnit(0.1f);
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 3.0f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);

    // A missing frame (an unknown frame name upstream) adds nothing.
    animation->addSpriteFrame(nullptr);
    EXPECT_EQ(animation->getFrames().size(), 3u);
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 3.0f);
    EXPECT_EQ(AnimationFrame::create(nullptr, 1.0f, ValueMap()), nullptr);
}

TEST_F(AnimationTest, FramesOfDifferentLengths)
{
    Vector<AnimationFrame*> frames;
    // Units 1, 2 and 1 sum to 4, so at 0.05 per unit the duration is 0.2 and the middle frame
    // lasts 2 x 0.05 = 0.1. The 2 loops are not part of getDuration.
    for (float units : { 1.0f, 2.0f, 1.0f }) {
        frames.pushBack(AnimationFrame::create(makeFrame(), units, ValueMap()));
    }
    Animation* animation = Animation::create(frames, 0.05f, 2);
    ASSERT_NE(animation, nullptr);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.2f);
    EXPECT_FLOAT_EQ(animation->getFrames().at(1)->getDelayUnits() * animation->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(animation->getLoops(), 2u);
}

TEST_F(AnimationTest, CloneSharesFramesAndCopiesTiming)
{
    Animation* animation = Animation::create();
    animation->addSpriteFrame(makeFrame());
    animation->addSpriteFrame(makeFrame());
    animation->setDelayPerUnit(0.25f);
    animation->setLoops(4);
    animation->setRestoreOriginalFrame(true);

    // The clone holds the same AnimationFrame pointers, and its two one-unit frames give a total
    // of 2.0.
    Animation* copy = animation->clone();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->getFrames().size(), 2u);
    EXPECT_EQ(copy->getFrames().at(0), animation->getFrames().at(0));
    EXPECT_EQ(copy->getFrames().at(1), animation->getFrames().at(1));
    EXPECT_FLOAT_EQ(copy->getDelayPerUnit(), 0.25f);
    EXPECT_EQ(copy->getLoops(), 4u);
    EXPECT_TRUE(copy->getRestoreOriginalFrame());
    EXPECT_FLOAT_EQ(copy->getTotalDelayUnits(), 2.0f);

    // A frame's clone copies its sprite frame too.
    AnimationFrame* frameCopy = animation->getFrames().at(0)->clone();
    ASSERT_NE(frameCopy, nullptr);
    EXPECT_NE(frameCopy->getSpriteFrame(), animation->getFrames().at(0)->getSpriteFrame());
    EXPECT_FLOAT_EQ(frameCopy->getDelayUnits(), 1.0f);
}

TEST_F(AnimationTest, CacheReplacesByNameAndForgetsOnDestroy)
{
    AnimationCache* cache = AnimationCache::getInstance();
    Animation* first = Animation::create();
    // The retain keeps first alive through the drain; the cache's own retain then brings its count
    // to 2.
    first->retain();
    PoolManager::getInstance()->getCurrentPool()->clear();
    cache->addAnimation(first, "run");
    EXPECT_EQ(cache->getAnimation("run"), first);
    EXPECT_EQ(first->getReferenceCount(), 2u);

    Animation* second = Animation::create();
    // Storing second under the same name releases first, leaving only the test's reference, which
    // it then drops.
    cache->addAnimation(second, "run");
    EXPECT_EQ(cache->getAnimation("run"), second);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    first->release();

    // A null animation stores nothing under its name.
    cache->addAnimation(nullptr, "nothing");
    EXPECT_EQ(cache->getAnimation("nothing"), nullptr);
    EXPECT_EQ(cache->getAnimation("unknown"), nullptr);

    AnimationCache::destroyInstance();
    // getInstance after destroyInstance returns a fresh cache without the old entries.
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("run"), nullptr);
}

} // namespace
