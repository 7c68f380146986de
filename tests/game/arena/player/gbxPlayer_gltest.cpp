#include "game/arena/player/gbxPlayer.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "game/arena/physics/gbxGrid.h"
#include "tests/game/arena/ArenaTestSupport.h"
#include "tests/game/arena/physics/PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

// Height of a standing player's body centre on the floor row (top face 32).
constexpr float kStandingY = 32.0f + 17.5f;

struct PlayedAnimation {
    engine::Sprite* sprite;
    std::string name;
    bool forever;
    int tag;
    bool removeWhenDone;
    float delayPerFrame;
};

// Rounds on a generated level: a solid floor row, gravity 45 per step, the
// physics step then the entity world's update, as the game scene runs them.
// Sounds and animations are recorded instead of played.
class PlayerRoundTest : public tvtest::ArenaTest {
protected:
    void SetUp() override
    {
        ArenaTest::SetUp();
        tvtest::initArenaGrid(grid);
        std::vector<int32_t> cells = tvtest::levelCells({});
        tvtest::fillRow(cells, 0, 3);
        grid.setCells(cells.data());
        world.grid = &grid;
        world.gravity = 45.0f;

        dzArenaServices& services = dzArenaServices::get();
        services.playAnimation = [this](engine::Sprite* sprite, const std::string& name, bool forever,
                                     int tag, bool removeWhenDone, float delay) {
            played.push_back({ sprite, name, forever, tag, removeWhenDone, delay });
            return true;
        };
        services.playEvent = [this](const std::string& path) {
            sounds.push_back(path);
            return static_cast<int32_t>(sounds.size());
        };
        services.triggerCue = [this](int32_t handle, const std::string& cue) {
            cues.push_back(std::to_string(handle) + " " + cue);
        };
    }

    void TearDown() override
    {
        world.grid = nullptr;
        ArenaTest::TearDown();
    }

    void roundStep()
    {
        world.step(tvtest::kArenaStep);
        step();
    }
    void roundSteps(int count)
    {
        for (int i = 0; i < count; ++i) {
            roundStep();
        }
    }
    // A jump press as the controls give it: pending and held, and a press
    // ends a jetpack burst.
    static void press(gbxPlayer* player)
    {
        player->jumpPressed = true;
        player->jumpHeld = true;
        player->jetpackActive = false;
    }
    int countPlayed(const std::string& name) const
    {
        return static_cast<int>(std::count_if(
            played.begin(), played.end(), [&](const PlayedAnimation& p) { return p.name == name; }));
    }
    gbxPlayer* standingPlayer(float x)
    {
        gbxPlayer* player = addPlayer(0, x, kStandingY);
        roundSteps(3);
        EXPECT_TRUE(player->body->onGround);
        played.clear();
        return player;
    }

    gbxGrid grid;
    std::vector<PlayedAnimation> played;
    std::vector<std::string> sounds;
    std::vector<std::string> cues;
};

TEST_F(PlayerRoundTest, CreationBuildsTheCharacterItsBodyAndItsChildren)
{
    gbxPlayer* willy = addPlayer(0, 100, 300);
    gbxPlayer* najib = addPlayer(1, 300, 300);
    EXPECT_EQ(willy->characterName, "willy");
    EXPECT_EQ(willy->character, kDzCharacterWilly);
    EXPECT_EQ(najib->characterName, "najib");
    EXPECT_EQ(najib->character, kDzCharacterNajib);
    EXPECT_EQ(willy->kind, kDzEntityKindPlayer);
    EXPECT_FLOAT_EQ(willy->getScaleX(), -2.0f);
    EXPECT_FLOAT_EQ(willy->getAnchorPoint().y, 0.3f);
    EXPECT_FLOAT_EQ(willy->body->box.halfSize.x, 13.0f);
    EXPECT_FLOAT_EQ(willy->body->box.halfSize.y, 17.5f);
    EXPECT_FLOAT_EQ(willy->body->gravityScale, 1.0f);
    EXPECT_EQ(willy->body->delegate, willy);
    EXPECT_FLOAT_EQ(willy->body->position.x, 100.0f);
    EXPECT_FALSE(willy->topOutOfArenaCheck);
    EXPECT_TRUE(willy->outOfArenaCheck);
    EXPECT_TRUE(willy->cardEventsEnabled);
    EXPECT_TRUE(willy->inputEnabled);
    EXPECT_FLOAT_EQ(willy->maxSpeedX, 245.0f);

    const auto& children = willy->getChildren();
    ASSERT_EQ(children.size(), 6u);
    EXPECT_EQ(children.at(0), willy->aniNode);
    EXPECT_EQ(willy->aniNode->getName(), "gbxPlayer -> aniNode");
    EXPECT_EQ(willy->poof->getLocalZOrder(), 4);
    for (engine::Sprite* sprite :
        { willy->cardOverlay, willy->cardEffect, willy->airBubble, willy->poof, willy->cardIcon }) {
        EXPECT_FALSE(sprite->isVisible());
        EXPECT_TRUE(sprite->isDrawWrapCopy());
    }
    EXPECT_TRUE(willy->cardIcon->getPosition().equals(Vec2(16, 34)));
    EXPECT_EQ(dzSpriteEntity::kArenaWidth, 960.0f);

    EXPECT_EQ(gbxPlayer::create(nullptr, 0, Vec2()), nullptr);
}

TEST_F(PlayerRoundTest, SinglePlayerModesAnswerToEitherControlSet)
{
    for (int32_t mode : { 0, 1, 2, 3 }) {
        SCOPED_TRACE(mode);
        dzArenaServices::get().gameMode = [mode] { return mode; };
        gbxPlayer* player = gbxPlayer::create(&world, 0, Vec2(100, 100));
        EXPECT_EQ(player->acceptsAnyPlayerInput, mode < 2);
    }
}

TEST_F(PlayerRoundTest, AFlatOutRunCovers313Point6PointsASecond)
{
    gbxPlayer* player = standingPlayer(50);
    player->rightHeld = true;
    roundSteps(30);
    const float start = player->body->position.x;
    roundSteps(60);
    EXPECT_NEAR(player->body->position.x - start, 313.6f, 0.01f);
    EXPECT_NEAR(player->body->velocity.x, 245.0f, 0.001f) << "clamped by the update, after the step";
    EXPECT_FLOAT_EQ(player->getScaleX(), 2.0f);
}

TEST_F(PlayerRoundTest, BothDirectionsHeldGiveNoRunAndNoBraking)
{
    struct Case {
        bool left;
        bool right;
        float force;
        float velocity;
    };
    const Case cases[] = {
        { true, true, 0.0f, 100.0f },
        { false, false, 0.0f, 50.0f },
        { false, true, 75.0f, 100.0f },
        { true, false, -75.0f, 100.0f },
    };
    gbxPlayer* player = standingPlayer(300);
    for (const Case& c : cases) {
        player->leftHeld = c.left;
        player->rightHeld = c.right;
        player->body->velocity.x = 100.0f;
        step();
        EXPECT_FLOAT_EQ(player->body->force.x, c.force);
        EXPECT_FLOAT_EQ(player->body->velocity.x, c.velocity);
        player->body->force = Vec2();
    }
}

TEST_F(PlayerRoundTest, AJumpOf800ThenADoubleJumpOf700AndAThirdPressIsConsumed)
{
    gbxPlayer* player = standingPlayer(300);
    press(player);
    step();
    EXPECT_FLOAT_EQ(player->body->force.y, 800.0f);
    EXPECT_EQ(player->jumpCount, 1);
    EXPECT_FALSE(player->jumpPressed);
    EXPECT_EQ(countPlayed("willy_dust_jump"), 1);
    EXPECT_EQ(player->animState, kDzPlayerAnimJump);

    roundSteps(5);
    press(player);
    step();
    EXPECT_FLOAT_EQ(player->body->force.y, 700.0f);
    EXPECT_EQ(player->jumpCount, 2);
    EXPECT_EQ(countPlayed("willy_doublejump_dust"), 1);
    EXPECT_EQ(player->animState, kDzPlayerAnimDoubleJump);

    roundSteps(5);
    const float rising = player->body->velocity.y;
    press(player);
    step();
    EXPECT_FLOAT_EQ(player->body->force.y, 0.0f);
    EXPECT_FLOAT_EQ(player->body->velocity.y, rising);
    EXPECT_FALSE(player->jumpPressed);
    EXPECT_EQ(player->jumpCount, 2);
    EXPECT_EQ(countPlayed("willy_doublejump_dust"), 1);
}

TEST_F(PlayerRoundTest, AWalkOffLeavesOneDoubleJump)
{
    gbxPlayer* player = addPlayer(0, 300, 400);
    roundSteps(2);
    ASSERT_FALSE(player->body->onGround);
    press(player);
    step();
    EXPECT_FLOAT_EQ(player->body->force.y, 700.0f);
    EXPECT_EQ(player->jumpCount, 2);
    EXPECT_EQ(countPlayed("willy_doublejump_dust"), 1);
    EXPECT_EQ(countPlayed("willy_dust_jump"), 0);
}

TEST_F(PlayerRoundTest, APressWaitsOutAStun)
{
    gbxPlayer* player = standingPlayer(300);
    player->stun(2.0f);
    press(player);
    step();
    EXPECT_TRUE(player->jumpPressed);
    EXPECT_FLOAT_EQ(player->body->force.y, 0.0f);
    EXPECT_EQ(player->animState, kDzPlayerAnimStunned);
    EXPECT_EQ(countPlayed("willy_stunned"), 1);

    player->stunned = false;
    step();
    EXPECT_FLOAT_EQ(player->body->force.y, 800.0f);
}

TEST_F(PlayerRoundTest, TheJetpackGivesOneBurstOnceFallingAfterAJump)
{
    gbxPlayer* player = standingPlayer(300);
    player->activeCard = gbxPlayer::kCardRocketBoots;
    press(player);
    int risingSteps = 0;
    int burstSteps = 0;
    for (int i = 0; i < 240; ++i) {
        roundStep();
        if (player->cardEffect->isVisible()) {
            ++burstSteps;
        } else if (burstSteps == 0 && player->body->velocity.y >= 0.0f) {
            ++risingSteps;
        }
    }
    EXPECT_GT(risingSteps, 5) << "the burst waits for the fall";
    EXPECT_EQ(burstSteps, 32);
    EXPECT_EQ(sounds, std::vector<std::string> { "event:/Cards/jetpack" });
    EXPECT_EQ(cues, std::vector<std::string> { "1 keyOff" });
    EXPECT_EQ(player->jetpackSound, -1);
}

TEST_F(PlayerRoundTest, TheCeilingHoldsThePlayerAndDoesNotKill)
{
    gbxPlayer* player = addPlayer(0, 300, 600);
    player->activeCard = gbxPlayer::kCardWings;
    bool pulledBack = false;
    for (int i = 0; i < 120; ++i) {
        press(player);
        const bool above = player->getPositionY() > 640.0f;
        roundStep();
        if (above) {
            pulledBack = true;
        }
        EXPECT_LT(player->getPositionY(), 660.0f);
    }
    EXPECT_TRUE(pulledBack);
    EXPECT_FALSE(player->removed);

    player->Sprite::setPosition(Vec2(300, 700));
    player->body->velocity.y = 300.0f;
    step();
    EXPECT_LE(player->body->position.y, 639.0f);
    EXPECT_FLOAT_EQ(player->body->velocity.y, 0.0f);
}

TEST_F(PlayerRoundTest, WrapsBothWaysWithBodyAndSprite)
{
    struct Case {
        float x;
        bool right;
    };
    for (const Case& c : { Case { 940.0f, true }, Case { 20.0f, false } }) {
        SCOPED_TRACE(c.x);
        players.clear();
        gbxPlayer* player = addPlayer(0, c.x, kStandingY);
        player->rightHeld = c.right;
        player->leftHeld = !c.right;
        bool crossed = false;
        for (int i = 0; i < 40; ++i) {
            roundStep();
            EXPECT_GE(player->getPositionX(), 0.0f);
            EXPECT_LE(player->getPositionX(), 960.0f);
            EXPECT_GE(player->body->position.x, 0.0f);
            EXPECT_LE(player->body->position.x, 960.0f);
            EXPECT_FLOAT_EQ(player->body->box.centre.x, player->body->position.x);
            crossed
                = crossed || (c.right ? player->getPositionX() < 480.0f : player->getPositionX() > 480.0f);
        }
        EXPECT_TRUE(crossed);
        EXPECT_TRUE(player->body->onGround);
        player->removeFromParent();
    }
}

TEST_F(PlayerRoundTest, DrownsJustAfterSevenSecondsUnderWaterUnlessHiddenAndStill)
{
    gbxPlayer* player = standingPlayer(300);
    player->setInWater(true, 0.9f);
    EXPECT_FLOAT_EQ(player->body->damping, 0.9f);
    roundSteps(420);
    EXPECT_FALSE(player->removed);
    EXPECT_TRUE(player->airBubble->isVisible());
    EXPECT_NEAR(player->airBubble->getScaleX(), 0.0f, 0.01f);
    roundSteps(2);
    EXPECT_TRUE(player->removed);
    EXPECT_EQ(player->lastDeathCause, gbxPlayer::kCauseDrowned);

    players.clear();
    gbxPlayer* ghost = addPlayer(1, 600, kStandingY);
    ghost->activeCard = gbxPlayer::kCardInvisible;
    ghost->setInWater(true, 0.9f);
    roundSteps(600);
    EXPECT_FALSE(ghost->removed);
    EXPECT_FALSE(ghost->airBubble->isVisible());
}

TEST_F(PlayerRoundTest, FiveQuietSecondsReportThePlayerIdleOnce)
{
    int idleEvents = 0;
    auto* listener = engine::EventListenerCustom::create(
        "event_player_idle", [&](engine::EventCustom*) { ++idleEvents; });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    gbxPlayer* player = standingPlayer(300);
    roundSteps(297);
    EXPECT_EQ(idleEvents, 0);
    roundSteps(120);
    EXPECT_EQ(idleEvents, 1);
    EXPECT_TRUE(player->idleReported);
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(PlayerRoundTest, WaterStrokesAreUnlimitedAndLeavingKicksUp)
{
    gbxPlayer* player = addPlayer(0, 300, 300);
    player->setInWater(true, 0.9f);
    for (int i = 0; i < 4; ++i) {
        roundSteps(3);
        press(player);
        step();
        EXPECT_FLOAT_EQ(player->body->force.y, 700.0f);
        EXPECT_EQ(player->animState, kDzPlayerAnimSwim);
    }
    player->setInWater(false);
    EXPECT_FLOAT_EQ(player->body->force.y, 800.0f);
    EXPECT_EQ(player->jumpCount, 0);
    EXPECT_FLOAT_EQ(player->body->damping, 0.98f);
}

TEST_F(PlayerRoundTest, ALandingMakesOneDustPerCell)
{
    struct Case {
        float x;
        int dusts;
    };
    for (const Case& c : { Case { 48.0f, 1 }, Case { 64.0f, 2 } }) {
        SCOPED_TRACE(c.x);
        players.clear();
        played.clear();
        gbxPlayer* player = addPlayer(0, c.x, 120);
        while (countPlayed("willy_dust_land") == 0 && !player->removed) {
            roundStep();
        }
        EXPECT_EQ(countPlayed("willy_dust_land"), c.dusts) << "in the landing step";
        const auto dust = std::find_if(played.begin(), played.end(),
            [](const PlayedAnimation& p) { return p.name == "willy_dust_land"; });
        ASSERT_NE(dust, played.end());
        EXPECT_FLOAT_EQ(dust->sprite->getPositionY(), 32.0f);
        EXPECT_TRUE(dust->removeWhenDone);
        EXPECT_EQ(dust->sprite->getParent(), layer);
        player->removeFromParent();
    }
}

TEST_F(PlayerRoundTest, AnimationsFollowTheStateCharacterAndCard)
{
    gbxPlayer* najib = addPlayer(1, 300, kStandingY);
    najib->activeCard = gbxPlayer::kCardAthlete;
    najib->athleteMaxSpeed = 300.0f;
    roundSteps(3);
    najib->rightHeld = true;
    played.clear();
    roundStep();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].name, "najib_walk");
    EXPECT_TRUE(played[0].forever);
    EXPECT_FLOAT_EQ(played[0].delayPerFrame, 0.05f);
    EXPECT_EQ(played[1].sprite, najib->cardOverlay);
    EXPECT_EQ(played[1].name, "willy_powerup_athlete_tier_1_walk");
    EXPECT_EQ(played[1].tag, gbxPlayer::kOverlayActionTag);
    EXPECT_FLOAT_EQ(najib->maxSpeedX, 300.0f);

    // No change of state, nothing played again.
    roundStep();
    EXPECT_EQ(played.size(), 2u);

    // A punch letter comes from the game's random source.
    dzArenaServices::get().random = [] { return 5; };
    najib->rightHeld = false;
    najib->punchTimer = 0.0f;
    roundStep();
    EXPECT_EQ(najib->animState, kDzPlayerAnimPunch);
}

TEST_F(PlayerRoundTest, TheLandingAnimationHoldsOffThePunch)
{
    gbxPlayer* player = addPlayer(0, 300, 80);
    int landSteps = 0;
    for (int i = 0; i < 30 && landSteps == 0; ++i) {
        roundStep();
        landSteps += player->animState == kDzPlayerAnimLand ? 1 : 0;
    }
    ASSERT_EQ(landSteps, 1);
    EXPECT_EQ(countPlayed("willy_land"), 1);
    EXPECT_FLOAT_EQ(player->punchTimer, 1.0f);
    // The recorder starts no action: with no tag-1 action running the landing
    // ends and the player stands idle.
    roundStep();
    EXPECT_EQ(player->animState, kDzPlayerAnimIdle);
}

} // namespace
