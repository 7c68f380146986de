#include "game/arena/dzArenaServices.h"

#include "engine/director/Director.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/scenegraph/ActionManager.h"
#include "engine/scenegraph/Animation.h"
#include "engine/scenegraph/AnimationCache.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "tests/game/arena/pickups/ChallengePickupTestSupport.h"
#include "tests/support/CountingNew.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using tvtest::ChallengePickupTest;

constexpr int kTag = 77;
// Nine frames of 0.1 s, played once.
const std::string kOnce = "TVL_barrel_poof";

engine::Sprite* sprite()
{
    engine::Sprite* node = engine::Sprite::create();
    node->retain();
    node->onEnter();
    return node;
}

void runActions(float seconds)
{
    engine::ActionManager* actions = engine::Director::getInstance()->getActionManager();
    for (float done = 0.0f; done < seconds; done += 0.1f) {
        actions->update(0.1f);
    }
}

// The game's animation service runs a play that has finished again instead
// of making a new one, and never one that still runs or plays another way.
TEST_F(ChallengePickupTest, AFinishedRegisteredPlayRunsAgainInsteadOfANewOne)
{
    const dzArenaServices& services = dzArenaServices::get();
    engine::Sprite* first = sprite();
    ASSERT_TRUE(services.playAnimation(first, kOnce, false, kTag, false, 0.0f));
    engine::Action* firstPlay = first->getActionByTag(kTag);
    ASSERT_NE(firstPlay, nullptr);

    // Still running: the next sprite gets a play of its own.
    engine::Sprite* second = sprite();
    ASSERT_TRUE(services.playAnimation(second, kOnce, false, kTag, false, 0.0f));
    engine::Action* secondPlay = second->getActionByTag(kTag);
    EXPECT_NE(secondPlay, firstPlay);

    runActions(1.5f);
    // The frame ends: the new plays leave the autorelease pool.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    ASSERT_EQ(first->getActionByTag(kTag), nullptr);
    engine::Sprite* third = sprite();
    ASSERT_TRUE(services.playAnimation(third, kOnce, false, kTag + 1, false, 0.0f));
    engine::Action* again = third->getActionByTag(kTag + 1);
    EXPECT_TRUE(again == firstPlay || again == secondPlay);
    // The play starts afresh on its new sprite and ends as the first did.
    runActions(0.5f);
    EXPECT_NE(third->getActionByTag(kTag + 1), nullptr);
    runActions(1.0f);
    EXPECT_EQ(third->getActionByTag(kTag + 1), nullptr);

    // Looping, or removing its sprite at the end, is another play.
    engine::Sprite* looping = sprite();
    ASSERT_TRUE(services.playAnimation(looping, kOnce, true, kTag, false, 0.0f));
    engine::Action* loop = looping->getActionByTag(kTag);
    EXPECT_NE(loop, firstPlay);
    EXPECT_NE(loop, secondPlay);

    for (engine::Sprite* node : { first, second, third, looping }) {
        node->stopAllActions();
        node->onExit();
        node->release();
    }
}

// Readied plays serve as many sprites at once without making a new one; a
// second call readies only what is missing.
TEST_F(ChallengePickupTest, ReadiedPlaysServeAsManySpritesAtOnceWithoutANewOne)
{
    const dzArenaServices& services = dzArenaServices::get();
    services.preparePlays(kOnce, 2, true);
    services.preparePlays(kOnce, 2, true);
    engine::Node* parent = engine::Node::create();
    parent->retain();
    parent->onEnter();
    std::vector<engine::Sprite*> sprites;
    for (int i = 0; i < 3; ++i) {
        sprites.push_back(engine::Sprite::create());
        parent->addChild(sprites.back());
    }
    // Warm the action manager's entries for these sprites.
    for (engine::Sprite* node : sprites) {
        node->runAction(engine::DelayTime::create(0.0f));
    }
    runActions(0.1f);
    // The frame ends: the readied plays leave the autorelease pool.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();

    const long long before = tvtest::newCalls.load();
    ASSERT_TRUE(services.playAnimation(sprites[0], kOnce, false, kTag, true, 0.0f));
    ASSERT_TRUE(services.playAnimation(sprites[1], kOnce, false, kTag, true, 0.0f));
    EXPECT_EQ(tvtest::newCalls.load(), before) << "two readied plays";
    // A third at once is made new.
    ASSERT_TRUE(services.playAnimation(sprites[2], kOnce, false, kTag, true, 0.0f));
    EXPECT_GT(tvtest::newCalls.load(), before);

    // Each removes its sprite when done.
    runActions(1.5f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    parent->onExit();
    parent->release();
}

// Read at the program's end, after the kept plays have gone: the reference
// count of the animation they played, and what it was without them.
engine::Animation* g_keptAnimation = nullptr;
unsigned int g_countWithoutPlays = 0;

void exitWithTheAnimationsCount()
{
    std::_Exit(g_keptAnimation && g_keptAnimation->getReferenceCount() == g_countWithoutPlays ? 0 : 1);
}

// Plays still kept when the program ends go with it: the animation they
// retain is back to the count the animation cache alone holds.
TEST(dzArenaServicesEnd, KeptPlaysAreReleasedAtTheProgramsEnd)
{
    // A process of its own, where the check below is registered before the
    // kept plays' list exists, and so runs after the list has gone.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit(exitWithTheAnimationsCount);
            g_keptAnimation = engine::Animation::create();
            engine::AnimationCache::getInstance()->addAnimation(g_keptAnimation, "probe");
            engine::PoolManager::getInstance()->getCurrentPool()->clear();
            g_countWithoutPlays = g_keptAnimation->getReferenceCount();
            dzArenaServices::installGameServices();
            dzArenaServices::get().preparePlays("probe", 3, true);
            // The readied plays leave the autorelease pool: the list alone holds them.
            engine::PoolManager::getInstance()->getCurrentPool()->clear();
            if (g_keptAnimation->getReferenceCount() != g_countWithoutPlays + 3) {
                std::_Exit(3);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

} // namespace
