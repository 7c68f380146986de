/*
 * Tests dzAnimationRegistry, a singleton that holds named animation definitions (frame names,
 * delay per frame, loops, and an optional empty last frame). It builds each engine Animation only
 * when the animation is first requested, from frames in the sprite-frame cache, and stores it in
 * AnimationCache under the same name. Tests load fake textureless frames into the cache before
 * building. TearDown destroys the registry before the caches and clears the autorelease pool, so
 * no animation or frame reaches the next test.
 */
#include "game/app/registry/dzAnimationRegistry.h"

#include "engine/foundation/AutoreleasePool.h"
#include "engine/scenegraph/Animation.h"
#include "engine/scenegraph/AnimationCache.h"
#include "engine/scenegraph/SpriteFrame.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Animation;

// Textureless 2 x 2 frames under the given names, in the sprite-frame cache.
void loadFrames(const std::vector<std::string>& names)
{
    // The frames go into a dictionary in sheet format 2, and each one is a 2 x 2 rectangle at the
    // origin with no rotation.
    engine::ValueMap frames;
    for (const std::string& name : names) {
        engine::ValueMap frame;
        frame["frame"] = engine::Value("{{0,0},{2,2}}");
        frame["offset"] = engine::Value("{0,0}");
        frame["rotated"] = engine::Value(false);
        frame["sourceSize"] = engine::Value("{2,2}");
        frames[name] = engine::Value(std::move(frame));
    }
    engine::ValueMap metadata;
    metadata["format"] = engine::Value(2);
    engine::ValueMap sheet;
    sheet["frames"] = engine::Value(std::move(frames));
    sheet["metadata"] = engine::Value(std::move(metadata));
    // With no texture, only the frame names and rectangles matter.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithDictionary(sheet, nullptr);
}

std::vector<engine::SpriteFrame*> framesOf(const Animation* animation)
{
    std::vector<engine::SpriteFrame*> frames;
    for (engine::AnimationFrame* frame : animation->getFrames()) {
        // Frames are collected in playing order, so the comparisons check order as well as
        // membership.
        frames.push_back(frame->getSpriteFrame());
    }
    return frames;
}

engine::SpriteFrame* frame(const char* name)
{
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

class dzAnimationRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The empty frame is loaded too, so animations that ask for it can find it.
        loadFrames({ "a_01.png", "a_02.png", "a_03.png", "a_04.png", "a_05.png", "b_on.png", "b_off.png",
            dzAnimationRegistry::kEmptyFrameName });
    }
    void TearDown() override
    {
        dzAnimationRegistry::destroyInstance();
        engine::AnimationCache::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        // Clearing the pool releases objects still waiting there from this test.
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    dzAnimationRegistry* registry() { return dzAnimationRegistry::getInstance(); }
};

TEST_F(dzAnimationRegistryTest, BuildsOnceFromThePatternsNumbers)
{
    // "a_%02d.png" from 4 to 5 gives "a_04.png" and "a_05.png". The first and last numbers are
    // both included.
    dzAnimationRegistry::addAnimation("tail", "a_%02d.png", 4, 5, 0.05f, 3, false);
    Animation* animation = registry()->getAnimation("tail");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(framesOf(animation), (std::vector { frame("a_04.png"), frame("a_05.png") }));
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.05f);
    EXPECT_EQ(animation->getLoops(), 3u);
    // The built animation is placed in AnimationCache under its own name.
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation("tail"), animation);
    // A second request returns the same object rather than building again.
    EXPECT_EQ(registry()->getAnimation("tail"), animation);
    // The stored frame names are the formatted ones, without the empty frame.
    EXPECT_EQ(registry()->getDefinitions().at("tail").frameNames,
        (std::vector<std::string> { "a_04.png", "a_05.png" }));
}

TEST_F(dzAnimationRegistryTest, FrameRangesAndTheEmptyFrame)
{
    struct Case {
        const char* name;
        int first;
        int last;
        bool empty;
        std::vector<const char*> frames;
    };
    // Each case gives a range and whether the empty frame is appended last.
    const std::vector<Case> cases = {
        { "one", 1, 1, false, { "a_01.png" } },
        { "three", 1, 3, true, { "a_01.png", "a_02.png", "a_03.png", dzAnimationRegistry::kEmptyFrameName } },
        // No numbers at all: only the empty frame is left to build from.
        { "none", 2, 1, true, { dzAnimationRegistry::kEmptyFrameName } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case registers under its own name, so none is shadowed by an earlier one.
        dzAnimationRegistry::addAnimation(c.name, "a_%02d.png", c.first, c.last, 0.1f, 1, c.empty);
        Animation* animation = registry()->getAnimation(c.name);
        ASSERT_NE(animation, nullptr);
        std::vector<engine::SpriteFrame*> expected;
        for (const char* name : c.frames) {
            expected.push_back(frame(name));
        }
        EXPECT_EQ(framesOf(animation), expected);
    }
}

TEST_F(dzAnimationRegistryTest, TheFirstRegistrationOfANameStays)
{
    dzAnimationRegistry::addTwoFrameAnimation("flash", "b_on.png", 0.1f, "b_off.png");
    // Later registrations under "flash", with any of the three add functions, are ignored.
    dzAnimationRegistry::addAnimation("flash", "a_%02d.png", 1, 5, 0.5f, 2, true);
    dzAnimationRegistry::addAnimationWithFrames("flash", 4, 0.2f, { "a_01.png" }, false);
    Animation* animation = registry()->getAnimation("flash");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(framesOf(animation), (std::vector { frame("b_on.png"), frame("b_off.png") }));
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);
    // The two-frame form plays once.
    EXPECT_EQ(animation->getLoops(), 1u);
}

TEST_F(dzAnimationRegistryTest, UnknownNamesAndMissingFramesAreLoggedNotThrown)
{
    tvtest::LogCapture log;
    EXPECT_EQ(registry()->getAnimation("never_registered"), nullptr);
    // The log names the unknown animation in quotes.
    EXPECT_EQ(log.count("'never_registered'"), 1);

    // The range 4 to 7 runs past the loaded frames: "a_06.png" and "a_07.png" are skipped with one
    // line each, and the rest still build.
    dzAnimationRegistry::addAnimation("gappy", "a_%02d.png", 4, 7, 0.1f, 1, false);
    Animation* animation = registry()->getAnimation("gappy");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(framesOf(animation), (std::vector { frame("a_04.png"), frame("a_05.png") }));
    EXPECT_EQ(log.count("skips frame 'a_06.png'"), 1);
    EXPECT_EQ(log.count("skips frame 'a_07.png'"), 1);
}

TEST_F(dzAnimationRegistryTest, AnAnimationWithoutFramesIsBuiltOnceTheSheetIsThere)
{
    dzAnimationRegistry::addAnimation("later", "c_%02d.png", 1, 2, 0.1f, 1, false);
    // With no frame found, nothing is built or cached, and the next request tries again.
    EXPECT_EQ(registry()->getAnimation("later"), nullptr);
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation("later"), nullptr);
    loadFrames({ "c_01.png", "c_02.png" });
    Animation* animation = registry()->getAnimation("later");
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getFrames().size(), 2u);
}

TEST_F(dzAnimationRegistryTest, ADestroyedAnimationCacheIsNeverReached)
{
    dzAnimationRegistry::addAnimation("tail", "a_%02d.png", 4, 5, 0.1f, 1, false);
    ASSERT_NE(registry()->getAnimation("tail"), nullptr);
    // Start-up destroys the cache after the registry may have built from it;
    // the next request builds afresh into the new cache.
    engine::AnimationCache::destroyInstance();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    Animation* rebuilt = registry()->getAnimation("tail");
    ASSERT_NE(rebuilt, nullptr);
    // The rebuild lands in the new cache and is not taken from the destroyed one.
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation("tail"), rebuilt);
    EXPECT_EQ(rebuilt->getFrames().size(), 2u);
}

} // namespace
