/*
 * Exercises gbxPlayer in full rounds on PlayerRoundTest's floor grid: creation, running, jumps,
 * stuns, the jetpack, the ceiling, wrapping, water, idle reports, controls, deaths, lives, shields
 * and bombs. Players come from addPlayer or standingPlayer and are driven by roundStep (physics
 * then entity update), step (entity update without physics) or advance (scheduler timers and
 * actions only). Results are read from the body, the sprite children and the recorded sounds,
 * cues, animations, effects and achievements. EventProbe counts custom events and TestNail stands
 * in a nail projectile whose flying state is set by hand.
 */
#include "game/arena/player/gbxPlayer.h"

#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/app/input/dzInputDispatcher.h"
#include "game/arena/pickups/dzBomb.h"
#include "game/modes/cards/dzCardManager.h"
#include "tests/game/arena/player/PlayerTestSupport.h"

namespace {

using engine::Vec2;
using tvtest::kStandingY;
using tvtest::PlayedAnimation;
using tvtest::PlayerRoundTest;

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
    // Six children with the animation node first; the five extra sprites start hidden and are
    // marked as wrap copies.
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

    // Creation fails with a null world and gives null.
    EXPECT_EQ(gbxPlayer::create(nullptr, 0, Vec2()), nullptr);
}

TEST_F(PlayerRoundTest, SinglePlayerModesAnswerToEitherControlSet)
{
    for (int32_t mode : { 0, 1, 2, 3 }) {
        SCOPED_TRACE(mode);
        dzArenaServices::get().gameMode = [mode] { return mode; };
        gbxPlayer* player = gbxPlayer::create(&world, 0, Vec2(100, 100));
        // Modes 0 and 1 are the single-player ones, the only ones that accept either control set.
        EXPECT_EQ(player->acceptsAnyPlayerInput, mode < 2);
    }
}

TEST_F(PlayerRoundTest, AFlatOutRunCovers313Point6PointsASecond)
{
    gbxPlayer* player = standingPlayer(50);
    player->rightHeld = true;
    // Thirty steps bring the run to top speed, so the next 60 steps, one second, measure only the
    // flat run.
    roundSteps(30);
    const float start = player->body->position.x;
    roundSteps(60);
    // The update clamps the velocity to 245 only after each physics step has moved the body, so a
    // second covers 313.6 rather than 245.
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
    // Both directions or none give no run force; none brakes 100 to 50 in one step while both keep
    // 100; one direction adds ±75 without braking.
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
        // Cleared between cases so each expected force stands alone.
        player->body->force = Vec2();
    }
}

TEST_F(PlayerRoundTest, AJumpOf800ThenADoubleJumpOf700AndAThirdPressIsConsumed)
{
    gbxPlayer* player = standingPlayer(300);
    press(player);
    step();
    // A ground jump sets an upward force of 800, counts jump 1 and consumes the pending press.
    EXPECT_FLOAT_EQ(player->body->force.y, 800.0f);
    EXPECT_EQ(player->jumpCount, 1);
    EXPECT_FALSE(player->jumpPressed);
    EXPECT_EQ(countPlayed("willy_dust_jump"), 1);
    EXPECT_EQ(player->animState, kDzPlayerAnimJump);

    // Five physics steps carry the player into the air before the second press.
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
    // A third press in the air is consumed with no force, leaving velocity, count and dust
    // unchanged.
    EXPECT_FLOAT_EQ(player->body->force.y, 0.0f);
    EXPECT_FLOAT_EQ(player->body->velocity.y, rising);
    EXPECT_FALSE(player->jumpPressed);
    EXPECT_EQ(player->jumpCount, 2);
    EXPECT_EQ(countPlayed("willy_doublejump_dust"), 1);
}

TEST_F(PlayerRoundTest, AWalkOffLeavesOneDoubleJump)
{
    // Started at 400, well above the floor, the player is falling, so the press skips the ground
    // jump and is the double jump with count 2.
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
    // While stunned the press stays pending; once the flag is cleared the next step uses it for a
    // full 800 jump.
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
    // Set directly, without the activation event, so only the jetpack logic runs.
    player->activeCard = gbxPlayer::kCardRocketBoots;
    press(player);
    int risingSteps = 0;
    int burstSteps = 0;
    // Visible flame marks a burst step; rising steps are counted only before the first burst.
    for (int i = 0; i < 240; ++i) {
        roundStep();
        if (player->cardEffect->isVisible()) {
            ++burstSteps;
        } else if (burstSteps == 0 && player->body->velocity.y >= 0.0f) {
            ++risingSteps;
        }
    }
    EXPECT_GT(risingSteps, 5) << "the burst waits for the fall";
    // The burst lasts exactly 32 steps, plays its sound once, then keys off handle 1 and clears
    // the handle to -1.
    EXPECT_EQ(burstSteps, 32);
    EXPECT_EQ(sounds, std::vector<std::string> { "event:/Cards/jetpack" });
    EXPECT_EQ(cues, std::vector<std::string> { "1 keyOff" });
    EXPECT_EQ(player->jetpackSound, -1);
}

TEST_F(PlayerRoundTest, TheCeilingHoldsThePlayerAndDoesNotKill)
{
    gbxPlayer* player = addPlayer(0, 300, 600);
    // With wings and a press every step the player climbs to the ceiling; whenever it is above 640
    // before a step it is held below 660 after, and never killed.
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

    // Only the sprite is moved above the ceiling; one step must bring the body to 639 or below and
    // stop its rise.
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
    // Starting 20 units from either edge and running outwards, the player must wrap to the far
    // half within 40 steps while sprite, body and box centre agree and stay within 0 to 960.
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
    // 420 steps are seven seconds; the player still lives with the air bubble shrunk to about
    // zero, and two steps more drown it.
    roundSteps(420);
    EXPECT_FALSE(player->removed);
    EXPECT_TRUE(player->airBubble->isVisible());
    EXPECT_NEAR(player->airBubble->getScaleX(), 0.0f, 0.01f);
    roundSteps(2);
    EXPECT_TRUE(player->removed);
    EXPECT_EQ(player->lastDeathCause, gbxPlayer::kCauseDrowned);

    players.clear();
    gbxPlayer* ghost = addPlayer(1, 600, kStandingY);
    // An invisible player standing still never loses air: after ten seconds it lives and shows no
    // bubble.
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
    // With standingPlayer's three steps, exactly 300 steps, five seconds, pass without an event;
    // within 120 more it comes exactly once.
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
    // Four strokes three steps apart each get the full 700 with the swim animation, so strokes use
    // up no jumps.
    for (int i = 0; i < 4; ++i) {
        roundSteps(3);
        press(player);
        step();
        EXPECT_FLOAT_EQ(player->body->force.y, 700.0f);
        EXPECT_EQ(player->animState, kDzPlayerAnimSwim);
    }
    // Leaving water kicks up with 800, resets the jump count and restores damping to 0.98.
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
    // x 48 puts the 26-wide body over one cell and x 64 over two, which the dust count follows.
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
        // The dust sits on the floor's top face at 32, in the layer, and removes itself when done.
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
    // The first walking step plays exactly two animations: najib's walk loop at 0.05 s a frame,
    // then willy's athlete costume walk on the overlay under its tag.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].name, "najib_walk");
    EXPECT_TRUE(played[0].forever);
    EXPECT_FLOAT_EQ(played[0].delayPerFrame, 0.05f);
    EXPECT_EQ(played[1].sprite, najib->cardOverlay);
    EXPECT_EQ(played[1].name, "willy_powerup_athlete_tier_1_walk");
    EXPECT_EQ(played[1].tag, gbxPlayer::kOverlayActionTag);
    // The athlete card's 300 replaces the usual 245.
    EXPECT_FLOAT_EQ(najib->maxSpeedX, 300.0f);

    // No change of state, nothing played again.
    roundStep();
    EXPECT_EQ(played.size(), 2u);

    // A punch letter comes from the game's random source.
    dzArenaServices::get().random = [] { return 5; };
    najib->rightHeld = false;
    // With the timer at zero, stopping lets the next step punch.
    najib->punchTimer = 0.0f;
    roundStep();
    EXPECT_EQ(najib->animState, kDzPlayerAnimPunch);
}

TEST_F(PlayerRoundTest, TheLandingAnimationHoldsOffThePunch)
{
    gbxPlayer* player = addPlayer(0, 300, 80);
    int landSteps = 0;
    // Falling from 80, exactly one step shows the land state, which sets the punch timer to 1 so
    // no punch follows at once.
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

// Counts a custom event and keeps what its listener saw.
class EventProbe {
public:
    // Registers a fixed-priority listener that counts the event and passes it to the optional
    // callback; the destructor unregisters it, so a probe listens only within its scope, and
    // copies are deleted because the listener captures this.
    EventProbe(const std::string& name, std::function<void(engine::EventCustom*)> seen = nullptr)
    {
        listener = engine::EventListenerCustom::create(name, [this, seen](engine::EventCustom* event) {
            ++count;
            if (seen) {
                seen(event);
            }
        });
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }
    ~EventProbe() { engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener); }
    EventProbe(const EventProbe&) = delete;
    EventProbe& operator=(const EventProbe&) = delete;

    int count = 0;
    engine::EventListenerCustom* listener = nullptr;
};

// A nail that tells whether it still flies.
class TestNail : public tvtest::TestTrap {
public:
    // A nail-gun projectile on a frame name the cache does not hold; only its kind, tag and flying
    // flag matter, and it is autoreleased.
    static TestNail* create(bool flying)
    {
        auto* nail = new TestNail();
        nail->initWithFrameName("test_missing_frame.png", nullptr);
        nail->kind = kDzEntityKindTrapProjectile;
        nail->setTag(kDzTrapTypeNailgun);
        nail->stillFlying = flying;
        nail->autorelease();
        return nail;
    }
    bool isFlying() const override { return stillFlying; }
    bool stillFlying = false;
};

TEST_F(PlayerRoundTest, ControlsReachTheirPlayerOnlyWhenTheyMay)
{
    struct Case {
        const char* name;
        int32_t mode;
        bool inputOn;
        int32_t from;
        kDzControl control;
        bool takes;
    };
    // Modes 0 and 1 take either control set and any-player input (from -1), 2 only the player's
    // own set, 3 refuses any-player input; disabled input and menu controls are never taken.
    const Case cases[] = {
        { "own jump in versus", 2, true, 0, kDzControlJump, true },
        { "the other player's jump in versus", 2, true, 1, kDzControlJump, false },
        { "any-player input in co-op", 3, true, -1, kDzControlLeft, false },
        { "the second control set in arcade", 0, true, 1, kDzControlRight, true },
        { "any-player input in the campaign", 1, true, -1, kDzControlLeft, true },
        { "input switched off", 0, false, 0, kDzControlJump, false },
        { "a menu control", 0, true, 0, kDzControlConfirm, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dzArenaServices::get().gameMode = [&c] { return c.mode; };
        gbxPlayer* player = addPlayer(0, 300, kStandingY);
        player->setInputEnabled(c.inputOn);
        // The idle clock, the idle report and a burst are primed so a taken control visibly resets
        // the clock, sends one active event and, for a jump, ends the burst.
        player->idleTimer = 3.0f;
        player->idleReported = true;
        player->jetpackActive = true;
        EventProbe active("event_player_active");

        const dzControlInput input { c.control, true, c.from };
        player->handleControl(&input);
        const bool held = c.control == kDzControlJump ? player->jumpPressed && player->jumpHeld
            : c.control == kDzControlLeft             ? player->leftHeld
                                                      : player->rightHeld;
        EXPECT_EQ(held, c.takes);
        EXPECT_EQ(active.count, c.takes ? 1 : 0);
        EXPECT_FLOAT_EQ(player->idleTimer, c.takes ? 0.0f : 3.0f);
        EXPECT_EQ(player->jetpackActive, !(c.takes && c.control == kDzControlJump));
        player->removeFromParent();
    }
}

TEST_F(PlayerRoundTest, ReleasesResetTheIdleClockAndActiveFollowsIdleOnce)
{
    gbxPlayer* player = standingPlayer(300);
    const dzControlInput leftDown { kDzControlLeft, true, 0 };
    const dzControlInput leftUp { kDzControlLeft, false, 0 };
    const dzControlInput jumpUp { kDzControlJump, false, 0 };
    player->handleControl(&leftDown);
    player->handleControl(&leftUp);
    EXPECT_FALSE(player->leftHeld);

    EventProbe idle("event_player_idle");
    EventProbe active("event_player_active");
    // 310 steps pass five quiet seconds, so idle is reported once.
    roundSteps(310);
    ASSERT_EQ(idle.count, 1);
    // Even a release after idle restarts the clock and sends the active event.
    player->handleControl(&leftUp);
    EXPECT_FLOAT_EQ(player->idleTimer, 0.0f) << "a release counts as input";
    EXPECT_EQ(active.count, 1);
    player->jetpackActive = true;
    player->handleControl(&jumpUp);
    EXPECT_EQ(active.count, 1) << "only the first input after idle";
    EXPECT_TRUE(player->jetpackActive) << "only a press ends a burst";

    // 200 steps stay under five seconds, so no second idle comes.
    roundSteps(200);
    EXPECT_EQ(idle.count, 1);
    player->handleControl(&leftDown);
    // Switching input off drops held controls, and leaving the scene drops them and switches input
    // off.
    player->setInputEnabled(false);
    EXPECT_FALSE(player->leftHeld);
    player->setInputEnabled(true);
    player->handleControl(&leftDown);
    player->removeFromParent();
    EXPECT_FALSE(player->leftHeld) << "leaving the scene releases the controls";
    EXPECT_FALSE(player->inputEnabled);
}

TEST_F(PlayerRoundTest, AFallKillsWhateverProtectsAndVerticalLoopReentersAtTheTop)
{
    struct Case {
        const char* name;
        int32_t card;
        bool isProtected;
        bool survivesAHit;
    };
    // Every protection survives a rocket kill except vertical loop, but falling out kills them all
    // except vertical loop, which re-enters at 640 with a portal sound.
    const Case cases[] = {
        { "unprotected", kDzCardTypeNone, false, false },
        { "protected", kDzCardTypeNone, true, true },
        { "invisible and still", kDzCardTypeInvisible, false, true },
        { "invincible", kDzCardTypeInvincible, false, true },
        { "shielded", kDzCardTypeShield, false, true },
        { "vertical loop", kDzCardTypeVerticalLoop, false, false },
    };
    // A real card manager lets a death end the worn card; it is detached before the end.
    dzCardManager cards;
    entityWorld->cardManager = &cards;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gbxPlayer* player = standingPlayer(300);
        player->activeCard = c.card;
        player->shieldMaxHits = 3;
        player->isProtected = c.isProtected;
        player->body->velocity = Vec2();
        player->kill(kDzTrapTypeRocket, nullptr);
        EXPECT_EQ(player->removed, !c.survivesAHit);
        player->removeFromParent();

        player = standingPlayer(300);
        player->activeCard = c.card;
        player->shieldMaxHits = 3;
        player->isProtected = c.isProtected;
        cards.activeCard = static_cast<kDzCardType>(c.card);
        sounds.clear();
        effects.clear();
        // y -5 is below the arena, so one step handles the fall.
        player->setPosition(300.0f, -5.0f);
        player->body->velocity = Vec2();
        step();
        if (c.card == kDzCardTypeVerticalLoop) {
            EXPECT_FALSE(player->removed);
            EXPECT_FLOAT_EQ(player->getPositionY(), 640.0f);
            EXPECT_FLOAT_EQ(player->body->position.y, 640.0f);
            EXPECT_EQ(sounds, std::vector<std::string> { "event:/Cards/portal" });
            EXPECT_TRUE(effects.empty());
        } else {
            EXPECT_TRUE(player->removed);
            EXPECT_EQ(player->lastDeathCause, gbxPlayer::kCauseFellOut);
            EXPECT_EQ(effects, std::vector<std::string> { "shake 1 2" });
            // The sound comes from willy's set as the only character shown.
            EXPECT_EQ(countSounds("event:/Character/willy/dead_rocket"), 1);
            EXPECT_EQ(cards.activeCard, kDzCardTypeNone) << "the worn card ends";
        }
        player->removeFromParent();
    }
    entityWorld->cardManager = nullptr;
}

TEST_F(PlayerRoundTest, LivesDecideTheRespawns)
{
    struct Case {
        const char* name;
        float maxLives;
        float livesLeft;
        bool blocked;
        std::vector<bool> respawns;
    };
    // maxLives 0 never respawns, 3 allows two respawns with the third death final, and -1 respawns
    // without limit unless respawns are blocked.
    const Case cases[] = {
        { "arcade: one death is final", 0.0f, 0.0f, false, { false } },
        { "three lives", 3.0f, 3.0f, false, { true, true, false } },
        { "unlimited", -1.0f, -1.0f, false, { true, true, true, true } },
        { "the mode has ended", -1.0f, -1.0f, true, { false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gbxPlayer* player = standingPlayer(200);
        player->maxLives = c.maxLives;
        player->livesLeft = c.livesLeft;
        player->respawnBlocked = c.blocked;
        for (size_t death = 0; death < c.respawns.size(); ++death) {
            SCOPED_TRACE(death);
            player->jumpPressed = true;
            player->kill(kDzTrapTypeBoulder, nullptr);
            ASSERT_TRUE(player->removed);
            EXPECT_FALSE(player->isVisible());
            EXPECT_FALSE(player->body->active);
            // The respawn comes between 4.9 and 5.1 s after death, at (480, 600), with the pending
            // jump cleared.
            advance(4.9f);
            EXPECT_TRUE(player->removed) << "not before five seconds";
            advance(0.2f);
            EXPECT_EQ(!player->removed, c.respawns[death]);
            if (player->removed) {
                break;
            }
            EXPECT_TRUE(player->isVisible());
            EXPECT_TRUE(player->body->active);
            EXPECT_TRUE(player->getPosition().equals(Vec2(480, 600)));
            EXPECT_FLOAT_EQ(player->body->position.y, 600.0f);
            EXPECT_FALSE(player->jumpPressed);
            EXPECT_TRUE(player->isProtected);
            EXPECT_EQ(player->getOpacity(), 200);
            // A respawned player at opacity 200 shrugs off kills until about three seconds pass.
            player->kill(kDzTrapTypeBoulder, nullptr);
            EXPECT_FALSE(player->removed) << "protected after a respawn";
            advance(3.05f);
            EXPECT_FALSE(player->isProtected);
            EXPECT_EQ(player->getOpacity(), 255);
        }
        player->removeFromParent();
    }
}

TEST_F(PlayerRoundTest, ALivingBomberDropsAnArmedBombOfHisOwnEveryInterval)
{
    gbxPlayer* player = standingPlayer(200);
    player->playerIndex = 1;
    player->dropsBombs = true;
    player->bombInterval = 0.5f;
    player->bombExplodeTimer = 10.0f;
    // Gathers the versus bombs among the controller's pickups.
    auto bombs = [this] {
        std::vector<dzBomb*> found;
        for (dzPickup* pickup : entityWorld->pickupsController.pickups) {
            if (pickup->type == kDzPickupVersusBomb) {
                found.push_back(static_cast<dzBomb*>(pickup));
            }
        }
        return found;
    };
    // 30 steps equal the 0.5 s interval and drop nothing; two more drop the first bomb.
    roundSteps(30);
    EXPECT_TRUE(bombs().empty()) << "only once more than the interval has passed";
    roundSteps(2);
    ASSERT_EQ(bombs().size(), 1u);
    dzBomb* bomb = bombs().front();
    EXPECT_EQ(bomb->owner, 1);
    EXPECT_FLOAT_EQ(bomb->explodeTime, 10.0f);
    EXPECT_EQ(bomb->getParent(), layer);
    EXPECT_EQ(bomb->getLocalZOrder(), 2);
    EXPECT_EQ(bomb->entityWorld, entityWorld.get());
    // Dropped where the player stands; its taller body is pushed out of the floor.
    EXPECT_NEAR(bomb->getPositionX(), player->getPositionX(), 0.01f);
    EXPECT_GT(bomb->getPositionY(), player->getPositionY());
    // 33 more steps pass another interval for the second bomb.
    roundSteps(33);
    EXPECT_EQ(bombs().size(), 2u);

    player->maxLives = 1.0f;
    player->livesLeft = 1.0f;
    // With one life the kill is final, so 90 more steps drop nothing.
    player->kill(kDzTrapTypeBoulder, nullptr);
    roundSteps(90);
    EXPECT_EQ(bombs().size(), 2u) << "the dead drop nothing";
}

TEST_F(PlayerRoundTest, TheDeathIsAnnouncedBeforeItsEffects)
{
    // The gibs need the game's sheet.
    engine::FileUtils::getInstance()->setSearchPaths({ std::string(TOVSHOLT_RESOURCES_DIR) + "/" });
    // Search paths are set only while the sheet loads, then cleared.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("spritesheets/ingame/TVL_ingame.plist");
    engine::FileUtils::getInstance()->setSearchPaths({});
    dzCardManager cards;
    cards.activeCard = kDzCardTypeGreed;
    entityWorld->cardManager = &cards;
    gbxPlayer* player = standingPlayer(300);
    player->stun(2.0f);
    sounds.clear();
    size_t childrenBefore = layer->getChildrenCount();
    bool seenAlive = false;
    // Sentinels the listener must overwrite.
    size_t soundsSeen = 99;
    size_t childrenSeen = 0;
    size_t gibsSeen = 99;
    kDzCardType cardSeen = kDzCardTypeGreed;
    // The listener snapshots the state at the moment of the announcement so the order can be
    // checked afterwards.
    EventProbe died("event_player_died", [&](engine::EventCustom* event) {
        EXPECT_EQ(event->getUserData(), player);
        seenAlive = !player->removed;
        soundsSeen = sounds.size();
        childrenSeen = layer->getChildrenCount();
        gibsSeen = entityWorld->extraEntities.size();
        cardSeen = cards.activeCard;
    });

    player->kill(kDzTrapTypeRocket, nullptr);
    EXPECT_EQ(died.count, 1);
    EXPECT_TRUE(seenAlive) << "listeners still see the player alive";
    // The worn card ends first, with its own wear-off sound.
    EXPECT_EQ(soundsSeen, 1u) << "before the death sound";
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds.front(), "event:/Cards/wearOff");
    EXPECT_EQ(childrenSeen, childrenBefore) << "before the blood";
    EXPECT_EQ(cardSeen, kDzCardTypeNone) << "after the card ended";
    EXPECT_EQ(gibsSeen, 0u) << "before the gibs";
    EXPECT_EQ(entityWorld->extraEntities.size(), 6u) << "six gibs";
    EXPECT_EQ(countPlayed("playerBloodDeadRadial"), 1);
    EXPECT_FALSE(player->stunned) << "death ends the stun";
    EXPECT_EQ(cues, std::vector<std::string> { "1 keyOff" });

    // A second kill and a removal of a dead player announce nothing more.
    player->kill(kDzTrapTypeRocket, nullptr);
    player->setRemoved(true);
    EXPECT_EQ(died.count, 1) << "a dead player dies once";
    entityWorld->cardManager = nullptr;
}

TEST_F(PlayerRoundTest, EachCauseHasItsSoundBloodShakeAndFlash)
{
    struct Case {
        int32_t cause;
        const char* sound;
        bool blood;
        std::vector<std::string> effects;
    };
    // Rocket, laser, bouncing boulder, drowning, sun and heat rocket leave blood; the sweepers
    // shake, the forward one also flashing white; lightning and nail gun leave neither. Player 1
    // still gets willy's sounds.
    const Case cases[] = {
        { kDzTrapTypeRocket, "dead_rocket", true, {} },
        { kDzTrapTypeLaser, "dead_sweeper", true, {} },
        { kDzTrapTypeBoulderBouncing, "dead_boulder", true, {} },
        { gbxPlayer::kCauseDrowned, "dead_rocket", true, {} },
        { kDzTrapTypeSweeper, "dead_sweeper", false, { "shake 0.7 20", "flash 0.001 white" } },
        { kDzTrapTypeSweeperReverse, "dead_rocket", false, { "shake 0.7 20" } },
        { kDzTrapTypeSun, "dead_shredder", true, {} },
        { kDzTrapTypeLightning, "dead_rocket", false, {} },
        { kDzTrapTypeNailgun, "dead_nailgun", false, {} },
        { kDzTrapTypeRocketHeat, "dead_rocket", true, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        gbxPlayer* player = addPlayer(1, 300, 200);
        sounds.clear();
        effects.clear();
        played.clear();
        player->kill(c.cause, nullptr);
        EXPECT_EQ(player->lastDeathCause, c.cause);
        EXPECT_EQ(sounds, std::vector<std::string> { std::string("event:/Character/willy/") + c.sound });
        EXPECT_EQ(effects, c.effects);
        const auto blood = std::find_if(played.begin(), played.end(),
            [](const PlayedAnimation& p) { return p.name == "playerBloodDeadRadial"; });
        ASSERT_EQ(blood != played.end(), c.blood);
        if (c.blood) {
            EXPECT_FALSE(blood->forever);
            // The blood is a one-shot kept on the layer at z-order 99999 where the player died, so
            // it is removed by hand.
            EXPECT_FALSE(blood->removeWhenDone) << "the blood stays";
            EXPECT_EQ(blood->sprite->getParent(), layer);
            EXPECT_EQ(blood->sprite->getLocalZOrder(), 99999);
            EXPECT_TRUE(blood->sprite->getPosition().equals(Vec2(300, 200)));
            blood->sprite->removeFromParent();
        }
        player->removeFromParent();
    }
}

TEST_F(PlayerRoundTest, OnlyANailStillInFlightUnlocksTheIcicleAchievement)
{
    for (bool flying : { false, true }) {
        SCOPED_TRACE(flying);
        gbxPlayer* player = addPlayer(0, 300, 200);
        TestNail* nail = TestNail::create(flying);
        // The same kill unlocks the achievement only when the nail reports it is still flying.
        player->kill(kDzTrapTypeNailgun, nail);
        EXPECT_EQ(achievements, flying ? std::vector<int> { 20 } : std::vector<int> {});
        player->removeFromParent();
    }
}

TEST_F(PlayerRoundTest, AStunWithinAStunOrJustAfterIsIgnored)
{
    struct Case {
        const char* name;
        float waitAfterEnd;
        bool stunsAgain;
    };
    // A stun during a stun does not extend it, and immunity follows its end: 0.15 s later a stun
    // is refused, 0.25 s later accepted.
    const Case cases[] = {
        { "at once", 0.0f, false },
        { "0.15 s after", 0.15f, false },
        { "0.25 s after", 0.25f, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gbxPlayer* player = standingPlayer(300);
        sounds.clear();
        cues.clear();
        player->leftHeld = true;
        // Stunning drops held directions and plays the stun sound.
        player->stun(2.0f);
        EXPECT_TRUE(player->stunned);
        EXPECT_FALSE(player->leftHeld);
        EXPECT_EQ(sounds, std::vector<std::string> { "event:/Character/willy/stun" });
        advance(1.0f);
        player->stun(2.0f);
        advance(1.05f);
        EXPECT_FALSE(player->stunned) << "a stun within a stun does not extend it";
        EXPECT_TRUE(player->stunImmune);
        EXPECT_EQ(cues, std::vector<std::string> { "1 keyOff" });
        EXPECT_EQ(player->stunSound, -1);
        advance(c.waitAfterEnd);
        player->stun(2.0f);
        EXPECT_EQ(player->stunned, c.stunsAgain);
        player->removeFromParent();
    }
}

TEST_F(PlayerRoundTest, EveryShieldHitProtectsForASecondAndTheLastBreaksIt)
{
    dzCardManager cards;
    cards.activeCard = kDzCardTypeShield;
    entityWorld->cardManager = &cards;
    gbxPlayer* player = standingPlayer(300);
    // With two hits allowed the first survives, counts, restarts the air and protects; the second
    // ends the card and leaves a burst at the player at z-order 43.
    activateCard(kDzCardTypeShield, { { "maxHits", { 2.0f } } });
    ASSERT_EQ(player->shieldMaxHits, 2);
    player->setInWater(true, 0.9f);
    player->airTimer = 5.0f;
    sounds.clear();

    player->kill(kDzTrapTypeRocket, nullptr);
    EXPECT_FALSE(player->removed);
    EXPECT_EQ(player->shieldHits, 1);
    EXPECT_FLOAT_EQ(player->airTimer, 0.0f) << "a hit in water restarts the air";
    EXPECT_TRUE(player->isProtected);
    EXPECT_EQ(sounds, std::vector<std::string> { "event:/Cards/theShield" });
    EXPECT_EQ(cards.activeCard, kDzCardTypeShield);
    player->kill(kDzTrapTypeRocket, nullptr);
    EXPECT_EQ(player->shieldHits, 1) << "protected: the hit is ignored";
    // After 1.05 s the one-second protection of a non-breaking hit is over.
    advance(1.05f);
    EXPECT_FALSE(player->isProtected) << "a hit that does not break the shield protects for 1 s only";

    const size_t extras = entityWorld->extraEntities.size();
    player->kill(kDzTrapTypeRocket, nullptr);
    EXPECT_FALSE(player->removed);
    EXPECT_EQ(cards.activeCard, kDzCardTypeNone) << "the second hit breaks the shield";
    ASSERT_EQ(entityWorld->extraEntities.size(), extras + 1);
    dzSpriteEntity* burst = entityWorld->extraEntities.back();
    EXPECT_EQ(burst->getLocalZOrder(), 43);
    EXPECT_TRUE(burst->getPosition().equals(player->getPosition()));
    EXPECT_EQ(countPlayed("TVL_card_shield_explode"), 1);
    EXPECT_TRUE(player->isProtected);
    advance(1.05f);
    EXPECT_FALSE(player->isProtected);
    entityWorld->cardManager = nullptr;
}

} // namespace
