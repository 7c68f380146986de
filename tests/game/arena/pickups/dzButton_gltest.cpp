/*
 * Tests for the multiplayer button. The fixture places two players away from a button that is
 * added to the controller at once. The button's type decides which players may press it, and its
 * first holder keeps it until he steps off. Presses and releases each sound once per change, and a
 * stunned player is ignored. Exploding plays the colour animation of the button's type and a win
 * sound; the button is removed once that animation ends.
 */
#include "game/arena/pickups/dzButton.h"

#include "engine/scenegraph/ProgressTimer.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "game/arena/hud/dzTimer.h"
#include "tests/game/arena/pickups/PickupResourceTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

using engine::Vec2;

const char* const kPress = "event:/Other/MultiPlayer/mp_buttonPress";
const char* const kRelease = "event:/Other/MultiPlayer/mp_buttonRelease";
const char* const kWin = "event:/Other/MultiPlayer/mp_buttonWin";
// Player 0 waits at `kAway` and player 1 waits 100 above it.
const Vec2 kButtonAt(300, 300);
const Vec2 kAway(700, 300);

// A button at (300, 300) and two players away from it.
class ButtonTest : public tvtest::PickupResourceTest {
protected:
    void SetUp() override
    {
        PickupResourceTest::SetUp();
        addPlayer(0, kAway.x, kAway.y);
        addPlayer(1, kAway.x, kAway.y + 100);
        button = dzButton::create(kButtonAt, &world);
        button->delegate = &delegate;
        entityWorld->pickupsController.addNow(button, 2);
    }

    void standOn(int32_t index) { players[static_cast<size_t>(index)]->setPosition(kButtonAt); }
    void stepOff(int32_t index)
    {
        // Each player goes back to his own waiting spot: player 0 to (700, 300), player 1 to (700,
        // 400).
        players[static_cast<size_t>(index)]->setPosition(kAway + Vec2(0, 100.0f * index));
    }

    dzButton* button = nullptr;
};

TEST_F(ButtonTest, StartsUpForAnybodyWithAnEmptyClockAndTakesTheStemOfItsType)
{
    EXPECT_EQ(button->type, kDzPickupButton);
    EXPECT_EQ(button->presser, dzButton::kNobody);
    EXPECT_EQ(button->buttonType, dzButton::kAnybody);
    EXPECT_EQ(button->cell, -1);
    ASSERT_NE(button->body, nullptr);
    EXPECT_TRUE(button->body->box.halfSize.equals(Vec2(15, 8.5f)));
    ASSERT_NE(button->clock(), nullptr);
    EXPECT_EQ(button->clock()->mode, 0) << "filling";
    EXPECT_FLOAT_EQ(button->clock()->fill->getPercentage(), 0.0f);
    EXPECT_TRUE(button->clock()->getPosition().equals(Vec2(7.5f, 33)));
    EXPECT_TRUE(button->shine->getPosition().equals(Vec2(8, 6.5f)));

    // Type 0 takes stem a and type 1 takes stem b; both 4 and 7 take stem c.
    const std::pair<int32_t, const char*> stems[] = { { 0, "TVL_mp_button_a" }, { 1, "TVL_mp_button_b" },
        { 4, "TVL_mp_button_c" }, { 7, "TVL_mp_button_c" } };
    for (const auto& [type, stem] : stems) {
        button->setType(type);
        EXPECT_EQ(button->buttonType, type);
        EXPECT_EQ(button->baseName, stem) << "type " << type;
        EXPECT_TRUE(button->isFrameDisplayed(frameNamed(std::string(stem) + "_up.png"))) << "type " << type;
    }
}

TEST_F(ButtonTest, OnlyItsPlayersHoldItAndTheFirstHolderKeepsIt)
{
    struct Case {
        int32_t type;
        int32_t first;
        int32_t second;
        int32_t holder;
    };
    // second -1: nobody joins.
    for (const Case& hold : { Case { 1, 0, -1, dzButton::kNobody }, Case { 0, 0, -1, 0 },
             Case { 1, 1, -1, 1 }, Case { 0, 1, -1, dzButton::kNobody }, Case { 4, 0, 1, 0 },
             Case { 4, 1, 0, 1 }, Case { 0, 1, 0, 0 } }) {
        button->setType(hold.type);
        standOn(hold.first);
        step();
        if (hold.second >= 0) {
            standOn(hold.second);
        }
        step();
        step();
        EXPECT_EQ(button->presser, hold.holder)
            << "type " << hold.type << ", " << hold.first << " then " << hold.second;
        if (hold.holder != dzButton::kNobody) {
            EXPECT_TRUE(button->isFrameDisplayed(frameNamed(button->baseName + "_down.png")));
        }
        // Both players step off, and two steps later the button is up and unheld.
        stepOff(0);
        stepOff(1);
        step();
        step();
        EXPECT_EQ(button->presser, dzButton::kNobody);
        EXPECT_TRUE(button->isFrameDisplayed(frameNamed(button->baseName + "_up.png")));
    }
    EXPECT_TRUE(delegate.calls.empty()) << "a button reports nothing when stood on";
}

TEST_F(ButtonTest, TheSecondPlayerTakesOverOnlyOnceTheHolderHasSteppedOff)
{
    standOn(0);
    // Both players arrive on the same step and player 0 takes the button. The handover then sounds
    // as a release followed by a press.
    standOn(1);
    step();
    EXPECT_EQ(button->presser, 0);
    stepOff(0);
    step();
    step();
    EXPECT_EQ(button->presser, 1);
    EXPECT_EQ(sounds, (std::vector<std::string> { kPress, kRelease, kPress }));
}

TEST_F(ButtonTest, StandingStillPressesOnceAndSteppingOffReleasesOnce)
{
    standOn(0);
    for (int i = 0; i < 30; ++i) {
        step();
    }
    EXPECT_EQ(sounds, std::vector<std::string> { kPress });
    stepOff(0);
    for (int i = 0; i < 30; ++i) {
        step();
    }
    EXPECT_EQ(sounds, (std::vector<std::string> { kPress, kRelease }));
}

TEST_F(ButtonTest, AStunnedPlayerNeitherPressesNorKeepsHolding)
{
    gbxPlayer* player = players[0];
    // The stun lasts 2 s, so it still holds on the next step.
    player->stun(2.0f);
    standOn(0);
    step();
    EXPECT_EQ(button->presser, dzButton::kNobody);

    player->endStun();
    // Past the short immunity that follows a stun.
    player->stunImmune = false;
    step();
    EXPECT_EQ(button->presser, 0);
    player->stun(2.0f);
    step();
    step();
    EXPECT_EQ(button->presser, dzButton::kNobody) << "released on the first update without a touch";
    std::vector<std::string> buttonSounds;
    // Keeps only the event paths starting with `event:/Other/`, which is where the button's sounds
    // are.
    std::copy_if(sounds.begin(), sounds.end(), std::back_inserter(buttonSounds),
        [](const std::string& path) { return path.rfind("event:/Other/", 0) == 0; });
    EXPECT_EQ(buttonSounds, (std::vector<std::string> { kPress, kRelease }));
}

TEST_F(ButtonTest, ExplodingShowsTheColourOfItsTypeThenRemovesIt)
{
    std::vector<std::string> played;
    // Every animation "plays" as a 0.2 s delay under its tag, and its name is recorded.
    dzArenaServices::get().playAnimation
        = [&played](engine::Sprite* sprite, const std::string& name, bool, int tag, bool, float) {
              played.push_back(name);
              sprite->runAction(engine::DelayTime::create(0.2f))->setTag(tag);
              return true;
          };
    const std::pair<int32_t, const char*> colours[] = { { 0, "TVL_button_explode_blue" },
        { 1, "TVL_button_explode_red" }, { 4, "TVL_button_explode_yellow" } };
    for (const auto& [type, animation] : colours) {
        dzButton* held = dzButton::create(Vec2(500, 200), &world);
        held->setType(type);
        entityWorld->pickupsController.addNow(held, 2);
        step();
        sounds.clear();
        const int32_t freeBefore = world.freeCount;
        // The presser is set to a player that the type allows: player 1 for type 1, and player 0
        // otherwise.
        held->presser = type == 1 ? 1 : 0;
        held->explode();
        // The second call plays no second win sound and frees nothing more.
        held->explode();
        EXPECT_EQ(played.back(), animation);
        EXPECT_EQ(sounds, std::vector<std::string> { kWin });
        EXPECT_EQ(held->presser, dzButton::kNobody);
        EXPECT_EQ(held->clock(), nullptr);
        EXPECT_FALSE(held->shine->isVisible());
        // Exploding moves the button by (−8, +55), from (500, 200) to (492, 255).
        EXPECT_TRUE(held->getPosition().equals(Vec2(492, 255)));
        EXPECT_EQ(world.freeCount, freeBefore + 1);
        held->collect(players[0]);
        EXPECT_EQ(held->presser, dzButton::kNobody) << "an exploded button takes no touch";

        step();
        EXPECT_FALSE(held->removed) << "the explosion still plays";
        // Twenty frames of actions let the 0.2 s delay finish.
        for (int i = 0; i < 20; ++i) {
            frame();
        }
        // Retained because the step that removes the button lets it go.
        held->retain();
        step();
        EXPECT_TRUE(held->removed);
        held->release();
    }
    EXPECT_EQ(played.size(), 3u);
}

} // namespace
