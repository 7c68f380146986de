// The hub's props and arena locks: the woods' wave, the props on the hub's
// one texture, the locks by arena state and the unlock with its input lock.
#include "game/frontend/dzArenaSelectScene.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/app/dzRandom.h"
#include "game/frontend/dzMenuCampaign.h"
#include "game/frontend/dzSceneChange.h"
#include "game/round/dzGameScene.h"
#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzArenaButton.h"
#include "game/ui/widgets/dzGameModeButton.h"
#include "tests/game/frontend/FrontEndTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace engine;

// The frame step used both to turn seconds into frame counts in seconds() and to turn frame
// indices back into seconds in the sway test; both uses assume each frame() advances time by this
// step.
constexpr float kFrame = 1.0f / 60.0f;
// The sound path counted by plays(): a plain visit must play it zero times, and a visit that
// starts an unlock must play it once.
constexpr const char* kUnlockSound = "event:/Interface/arenaUnlock";

// The hub on the director's stack over a real save, with a fixed random seed, so the woods, props
// and locks come out the same on every run.
class dzArenaSelectSceneDecorationsTest : public tvtest::FrontEndTest {
protected:
    void SetUp() override
    {
        // The base setup comes first: the sheets, search paths and services below all build on the
        // stage it creates.
        FrontEndTest::SetUp();
        withResidentSheets();
        // The fixture's own folder is searched before the shipped resources, so files written by a
        // test take precedence over the game's.
        FileUtils::getInstance()->setSearchPaths({ files.str(), std::string(TOVSHOLT_RESOURCES_DIR),
            std::string(TOVSHOLT_RESOURCES_DIR) + "balancing/" });
        dzGameScene::installServices();
        currentGameSetup = dzGameSetup();
        // The fixed seed makes every draw from dzRandom repeat between runs; the exact tree counts
        // and first sway times below depend on it.
        dzRandom::seed(71);
        // Tests write Arena_Two and Arena_Three on this save before calling show(), because the
        // hub reads those values when it is created.
        save = withSave();
    }
    // Wraps a new hub in a fresh scene, replaces the running scene with it and runs one frame so
    // the hub is entered; the result is also kept in `hub`. A failed create is only reported, so
    // the test keeps going.
    dzArenaSelectScene* show(int arena, int mode, bool returning)
    {
        hub = dzArenaSelectScene::create(arena, mode, returning);
        EXPECT_NE(hub, nullptr);
        Scene* scene = Scene::create();
        scene->addChild(hub);
        _director->replaceScene(scene);
        frame();
        return hub;
    }
    // Rounds to whole frames: for example 0.5 s is 30 frames, 2.4 s is 144 and 0.6 s is 36.
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kFrame))); }
    // The unlock turns the event dispatcher off for the whole animation, so this is how the tests
    // see the input lock.
    bool inputOn() const { return _director->getEventDispatcher()->isEnabled(); }
    dzArenaButton* building(int column) const
    {
        // Indexes the menu's children by column and casts without a check. The lock tests pair
        // column 3 with arenaLocks[0] and column 4 with arenaLocks[1].
        return static_cast<dzArenaButton*>(hub->menu->getChildren().at(static_cast<size_t>(column)));
    }
    static bool shows(const Sprite* sprite, const std::string& frame)
    {
        return sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }
    // The map's sprites of a first frame, in the map's order.
    std::vector<Sprite*> spritesShowing(const std::string& frame) const
    {
        std::vector<Sprite*> found;
        for (Node* child : hub->mapNode->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            if (sprite && shows(sprite, frame)) {
                found.push_back(sprite);
            }
        }
        return found;
    }
    // Compares x exactly as a float, so the value given must equal the stored position; returns
    // null when no sprite showing that frame sits there.
    Sprite* treeAt(const std::string& frame, float x) const
    {
        for (Sprite* tree : spritesShowing(frame)) {
            if (tree->getPositionX() == x) {
                return tree;
            }
        }
        return nullptr;
    }
    int plays(const std::string& path) const
    {
        // Counts exact path matches among the recorded plays; tests call audio.clear() before a
        // visit so that only that visit's plays are counted.
        const std::vector<std::string> played = audio.played();
        return static_cast<int>(std::count(played.begin(), played.end(), path));
    }

    dzSettingsFile* save = nullptr;
    dzArenaSelectScene* hub = nullptr;
};

TEST_F(dzArenaSelectSceneDecorationsTest, TheWoodsAndPropsShareTheHubTextureAndLowerTreesStandInFront)
{
    show(0, 1, false);
    struct Woods {
        const char* frame;
        size_t count;
        float west;
        float east;
    };
    // The first arena overlay supplies the hub's texture; every tree and every prop is then
    // required to share it.
    Texture2D* hubTexture = hub->arenaOverlays[0]->getTexture();
    for (const Woods& woods : { Woods { "TVL_levelselect_tree2_01.png", 103, -286, -130 },
             Woods { "TVL_levelselect_tree_01.png", 34, 44, 180 } }) {
        const std::vector<Sprite*> trees = spritesShowing(woods.frame);
        ASSERT_EQ(trees.size(), woods.count) << woods.frame;
        for (Sprite* tree : trees) {
            // The depth is 200 minus y, so lower trees get a higher z and draw in front. The range
            // 34 to 352 therefore means y runs from 166 down to -152.
            EXPECT_EQ(tree->getLocalZOrder(), static_cast<int>(200.0f - tree->getPositionY()));
            EXPECT_GE(tree->getLocalZOrder(), 34);
            EXPECT_LE(tree->getLocalZOrder(), 352);
            EXPECT_GE(tree->getPositionX(), woods.west);
            EXPECT_LE(tree->getPositionX(), woods.east);
            EXPECT_EQ(tree->getTexture(), hubTexture);
        }
    }
    // The props: z-order 0 sprites besides the menu, three gulls flipped.
    std::vector<Sprite*> props;
    // Props are the map node's direct sprite children at z-order 0; trees always have a z of at
    // least 34, so they never fall into this set.
    for (Node* child : hub->mapNode->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (sprite && sprite->getLocalZOrder() == 0) {
            props.push_back(sprite);
        }
    }
    ASSERT_EQ(props.size(), 31u);
    EXPECT_EQ(std::count_if(props.begin(), props.end(), [](Sprite* s) { return s->getScaleX() == -1.0f; }), 3);
    for (Sprite* prop : props) {
        EXPECT_EQ(prop->getTexture(), hubTexture);
    }
    // Index 29 counts in child order among the props, so adding a prop ahead of the train moves
    // it.
    EXPECT_TRUE(shows(props[29], "TVL_levelselect_train_21.png")) << "the train waits on its last frame";
    EXPECT_TRUE(tvtest::same(props[29]->getPosition(), Vec2(169.0f, 116.5f)));
}

TEST_F(dzArenaSelectSceneDecorationsTest, TheSwayRollsFromWestToEast)
{
    show(0, 1, false);
    struct Watched {
        const char* frame;
        const char* swayFrame;
        float x;
        float firstSway;
        Sprite* tree = nullptr;
        float changed = -1.0f;
    };
    // Two trees from each wood, listed west to east, with first sway times that rise eastward.
    Watched watched[] = {
        { "TVL_levelselect_tree2_01.png", "TVL_levelselect_tree2_02.png", -286, 7.02f },
        { "TVL_levelselect_tree2_01.png", "TVL_levelselect_tree2_02.png", -153, 8.41f },
        { "TVL_levelselect_tree_01.png", "TVL_levelselect_tree_02.png", 50, 9.52f },
        { "TVL_levelselect_tree_01.png", "TVL_levelselect_tree_02.png", 180, 10.875f },
    };
    for (Watched& w : watched) {
        w.tree = treeAt(w.frame, w.x);
        ASSERT_NE(w.tree, nullptr) << w.x;
    }
    // 700 frames are about 11.7 s, which is past the latest expected change at 10.975 s.
    for (int i = 1; i <= 700; ++i) {
        frame();
        for (Watched& w : watched) {
            // The -1 sentinel keeps only the first frame that shows the sway frame; later sways do
            // not overwrite it.
            if (w.changed < 0.0f && shows(w.tree, w.swayFrame)) {
                w.changed = static_cast<float>(i) * kFrame;
            }
        }
    }
    for (const Watched& w : watched) {
        // The sway's second frame comes one frame length (0.1 s) after its start.
        EXPECT_NEAR(w.changed, w.firstSway + 0.1f, 0.05f) << w.x;
    }
}

TEST_F(dzArenaSelectSceneDecorationsTest, LockedArenasShowTheirLockAndTheMenuSkipsThem)
{
    struct Case {
        int arenaTwo;
        int arenaThree;
        bool withSave;
        bool locks[2];
        int rightmost;
    };
    // Only the values 0 and 2 appear here, so no case starts an unlock and the unlock sound count
    // must stay zero.
    const Case cases[] = {
        { 0, 0, true, { true, true }, 0 },
        { 2, 0, true, { false, true }, 1 },
        { 2, 2, true, { false, false }, 2 },
        { 2, 2, false, { true, true }, 0 }, // last: it drops the save
    };
    for (const Case& c : cases) {
        save->setInt("Arena_Two", c.arenaTwo);
        save->setInt("Arena_Three", c.arenaThree);
        if (!c.withSave) {
            dzSettingsManager::resetInstance();
        }
        audio.clear();
        show(0, 0, false);
        for (int i = 0; i < 2; ++i) {
            // A lock sprite exists exactly when its arena is locked, and the matching building is
            // disabled at the same time.
            EXPECT_EQ(hub->arenaLocks[static_cast<size_t>(i)] != nullptr, c.locks[i]) << c.arenaTwo << c.arenaThree;
            EXPECT_EQ(building(3 + i)->isDisabled(), c.locks[i]);
        }
        if (Sprite* lock = hub->arenaLocks[0]) {
            EXPECT_TRUE(tvtest::same(lock->getPosition(), Vec2(78.0f, 34.0f)));
            EXPECT_EQ(lock->getLocalZOrder(), 401);
        }
        // Two presses right from arena 0 stop on the rightmost open arena, because the menu passes
        // over disabled buildings.
        tap(kDzControlMenuRight);
        tap(kDzControlMenuRight);
        EXPECT_EQ(hub->currentArena, c.rightmost);
        EXPECT_EQ(plays(kUnlockSound), 0);
        EXPECT_TRUE(inputOn());
        // Lets the current hub settle before the next show() replaces it.
        frames(20);
    }
}

TEST_F(dzArenaSelectSceneDecorationsTest, TheUnlockPlaysOnTheMapWithInputOffThenSelectsTheArena)
{
    // The value 1 marks an arena waiting to be unlocked; the hub raises it to 2 (checked below)
    // and plays the lock animation.
    save->setInt("Arena_Two", 1);
    save->setInt("Arena_Three", 0);
    // Back from arena one's last challenge: the campaign list would reopen.
    show(0, 1, true);
    EXPECT_EQ(hub->menuSceneController.count(), 0u) << "the list closes";
    EXPECT_FALSE(hub->zoomed);
    EXPECT_FALSE(inputOn());
    EXPECT_TRUE(hub->unlockRunning);
    EXPECT_EQ(save->getInt("Arena_Two", 0), 2) << "saved as the animation starts";
    EXPECT_EQ(plays(kUnlockSound), 1);
    ASSERT_NE(hub->newOfferRibbon, nullptr);
    EXPECT_TRUE(tvtest::same(hub->newOfferRibbon->getPosition(), Vec2(-108.0f, 29.0f)));
    auto* caption = dynamic_cast<Label*>(hub->newOfferRibbon->getChildren().at(0));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), dzLocalization::getInstance()->getText("new_offer_ribbon"));
    Sprite* lock = hub->arenaLocks[0];
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(hub->arenaLocks[1], nullptr) << "arena three stays locked";

    // 47 frames of 1/15 s: the eighth at 0.5 s, the 44th at 2.9 s.
    seconds(0.5f);
    EXPECT_TRUE(shows(lock, "TVL_menu_lock0008.png"));
    seconds(2.4f);
    EXPECT_TRUE(shows(lock, "TVL_menu_lock0044.png"));
    EXPECT_FALSE(inputOn());
    // The time is now 3.5 s, past the 47 frames (about 3.13 s) of the lock, so the lock is removed
    // and input returns.
    seconds(0.6f);
    EXPECT_EQ(hub->arenaLocks[0], nullptr);
    EXPECT_TRUE(inputOn());
    EXPECT_FALSE(hub->unlockRunning);
    EXPECT_FALSE(building(3)->isDisabled());
    EXPECT_EQ(hub->currentArena, 1) << "the new arena is selected";
    // Twenty frames give the selector time to glide to arena two's spot.
    frames(20);
    EXPECT_NEAR(hub->modeSelector->getPositionX(), dzArenaSelectScene::selectorSpot(1).x, 0.01f);

    // The next visit shows no lock over arena two and plays nothing.
    audio.clear();
    show(0, 1, false);
    EXPECT_EQ(hub->arenaLocks[0], nullptr);
    EXPECT_NE(hub->arenaLocks[1], nullptr);
    EXPECT_EQ(plays(kUnlockSound), 0);
    EXPECT_TRUE(inputOn());
}

TEST_F(dzArenaSelectSceneDecorationsTest, InputComesBackHoweverTheUnlockEnds)
{
    save->setInt("Arena_Three", 1);
    // Entered through a fade that ends before the lock: its end turns input off again.
    dzChangeScene(dzArenaSelectScene::create(0, 1, false), dzSceneTransition::Fade, 0.35f, "the hub");
    seconds(1.0f);
    EXPECT_FALSE(inputOn()) << "the fade's end leaves input off";
    // At 4 s the unlock has ended, so input is on again.
    seconds(3.0f);
    EXPECT_TRUE(inputOn());

    // The hub left while its lock still opens.
    save->setInt("Arena_Three", 1);
    show(0, 1, false);
    EXPECT_FALSE(inputOn());
    seconds(1.0f);
    // Replacing the scene in the middle of the unlock must still turn input back on.
    _director->replaceScene(Scene::create());
    frame();
    EXPECT_TRUE(inputOn());

    // A hub made but never shown.
    save->setInt("Arena_Three", 1);
    // Creating the hub is enough to turn input off. The hub is never added to a scene, so once the
    // next frame's pool release frees it, input comes back.
    dzArenaSelectScene* unseen = dzArenaSelectScene::create(0, 1, false);
    ASSERT_NE(unseen, nullptr);
    EXPECT_FALSE(inputOn());
    frame();
    EXPECT_TRUE(inputOn()) << "the pool released it";
}

TEST_F(dzArenaSelectSceneDecorationsTest, MissingAnimationsLeaveFirstFramesAndTheUnlockStillEnds)
{
    // Without the registry the lock and tree animations cannot be found. Each is logged, the
    // sprites keep their first frames, and the unlock still ends on its timer.
    dzAnimationRegistry::destroyInstance();
    save->setInt("Arena_Two", 1);
    tvtest::LogCapture log;
    show(0, 0, false);
    EXPECT_GE(log.count("TVL_levelselect_lock"), 1);
    EXPECT_GE(log.count("TVL_menu_arena_select_tree_b"), 1);
    ASSERT_NE(treeAt("TVL_levelselect_tree2_01.png", -286), nullptr);
    EXPECT_EQ(spritesShowing("TVL_levelselect_tree2_01.png").size(), 103u);
    EXPECT_TRUE(shows(hub->arenaLocks[0], "TVL_menu_lock0001.png"));
    EXPECT_FALSE(inputOn());
    // 3.5 s is 210 frames, the same span in which the animated unlock ends.
    seconds(3.5f);
    EXPECT_EQ(hub->arenaLocks[0], nullptr);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(hub->currentArena, 1);
    EXPECT_EQ(save->getInt("Arena_Two", 0), 2);
    EXPECT_EQ(spritesShowing("TVL_levelselect_tree2_01.png").size(), 103u) << "the woods stand still";
}

} // namespace
