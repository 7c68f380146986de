/*
 * Drives gbxPlayer's card handling through PlayerRoundTest, which sends the card manager's
 * activated and deactivated events and records sounds, cues, animations and screen effects instead
 * of playing them. Most cases activate a card on a standing player, check the sprites, body and
 * fields it sets, then deactivate and check that the standing defaults come back. Card values come
 * from the definition's parameter lists, with a logged fallback when one is missing. Rocket boots,
 * wings, cyclops, magnet, invisible and the comet shockwave are also followed through their sounds
 * and effects over several steps.
 */
#include "game/arena/player/gbxPlayer.h"

#include "engine/scenegraph/actions/ActionInterval.h"
#include "game/arena/pickups/dzBarrel.h"
#include "tests/game/arena/player/PlayerTestSupport.h"
#include "tests/support/LogCapture.h"

#include <initializer_list>

namespace {

using engine::Vec2;
using tvtest::PlayedAnimation;
using tvtest::PlayerRoundTest;

TEST_F(PlayerRoundTest, EveryCardPoofsShowsItsOverlayAndEndsClean)
{
    // Each card type from shield to vertical loop gets a fresh standing player and a 20 s limit,
    // so the timed icon and its tagged action appear.
    for (int32_t type = kDzCardTypeShield; type <= kDzCardTypeVerticalLoop; ++type) {
        SCOPED_TRACE(type);
        gbxPlayer* player = standingPlayer(300);
        const auto card = static_cast<kDzCardType>(type);
        activateCard(card, {}, 20.0f);
        EXPECT_EQ(player->activeCard, type);
        EXPECT_TRUE(player->animRefresh);
        EXPECT_TRUE(player->poof->isVisible());
        EXPECT_EQ(countPlayed("TVL_card_poof"), 1);
        // The shockwave's overlay stays hidden until the fall, and rocket boots put the overlay
        // behind the player at z-order -1.
        EXPECT_EQ(player->cardOverlay->isVisible(), card != kDzCardTypeShockwave);
        EXPECT_EQ(player->cardOverlay->getLocalZOrder(), card == kDzCardTypeRocketBoots ? -1 : 1);
        EXPECT_TRUE(player->cardIcon->isVisible());
        EXPECT_NE(player->cardIcon->getActionByTag(gbxPlayer::kCardIconActionTag), nullptr)
            << "warning blinks";
        step();
        EXPECT_FALSE(player->poof->isVisible()) << "the poof hides once its animation is over";

        // Lowered first so the deactivation can be seen to restore full opacity.
        player->setOpacity(200);
        deactivateCard();
        EXPECT_EQ(player->activeCard, gbxPlayer::kCardNone);
        for (engine::Sprite* sprite : { player->cardOverlay, player->cardEffect, player->cardIcon }) {
            EXPECT_FALSE(sprite->isVisible());
        }
        EXPECT_EQ(player->cardIcon->getActionByTag(gbxPlayer::kCardIconActionTag), nullptr);
        // Whatever the card, deactivation returns the solid threshold, half height and sprite
        // scale to the standing 3, 17.5 and 2.
        EXPECT_EQ(player->body->solidThreshold, 3);
        EXPECT_FLOAT_EQ(player->body->box.halfSize.y, 17.5f);
        EXPECT_FLOAT_EQ(player->spriteScale, 2.0f);
        EXPECT_EQ(player->getOpacity(), 255);
        EXPECT_FALSE(grid->cloudsVisible);
        EXPECT_TRUE(player->animRefresh);
        // Each pass removes its player and clears the recorded animations so the next card's
        // counts start at zero.
        player->removeFromParent();
        played.clear();
    }
}

TEST_F(PlayerRoundTest, CardsReadTheirParametersAndFallBackWhenOneIsMissing)
{
    struct Case {
        kDzCardType card;
        dzParameterLists parameters;
        // The float member the card should set, so one table covers several fields.
        float gbxPlayer::*field;
        float value;
        // Expected number of logged lines containing "using", one per fallback taken.
        int missing;
    };
    const Case cases[] = {
        { kDzCardTypeMagnet, { { "radius", { 150 } }, { "force_multiplier", { 4 } } },
            &gbxPlayer::magnetRadius, 150, 0 },
        { kDzCardTypeMagnet, { { "radius", { 150 } }, { "force_multiplier", { 4 } } },
            &gbxPlayer::magnetForce, 4, 0 },
        { kDzCardTypeGreed, { { "coin_multiplier", { 3 } } }, &gbxPlayer::coinMultiplier, 3, 0 },
        { kDzCardTypeGreed, {}, &gbxPlayer::coinMultiplier, 1, 1 },
        { kDzCardTypeAthlete, { { "max_move_speed", { 320 } } }, &gbxPlayer::athleteMaxSpeed, 320, 0 },
        { kDzCardTypeAthlete, {}, &gbxPlayer::athleteMaxSpeed, 245, 1 },
    };
    gbxPlayer* player = standingPlayer(300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        tvtest::LogCapture log;
        activateCard(c.card, c.parameters);
        EXPECT_FLOAT_EQ(player->*c.field, c.value);
        EXPECT_EQ(log.count("using"), c.missing);
        // activateCard's default duration is -1, no limit.
        EXPECT_FALSE(player->cardIcon->isVisible()) << "a card without a time limit shows no icon";
        deactivateCard();
    }
    struct Shield {
        dzParameterLists parameters;
        int32_t maxHits;
    };
    // maxHits is cut to an integer (2.9 gives 2) and falls back to 1; activation also resets the
    // hit count from 5 to 0.
    for (const Shield& c : { Shield { { { "maxHits", { 2.9f } } }, 2 }, Shield { {}, 1 } }) {
        player->shieldHits = 5;
        activateCard(kDzCardTypeShield, c.parameters);
        EXPECT_EQ(player->shieldHits, 0);
        EXPECT_EQ(player->shieldMaxHits, c.maxHits);
        deactivateCard();
    }
}

TEST_F(PlayerRoundTest, CloudsCarryOnlyTheCardWearer)
{
    gbxPlayer* player = standingPlayer(300);
    activateCard(kDzCardTypeClouds);
    EXPECT_TRUE(grid->cloudsVisible);
    // Clouds lower the wearer's solid threshold from 3 to 2 and show the grid's clouds until
    // deactivation.
    EXPECT_EQ(player->body->solidThreshold, 2);
    deactivateCard();
    EXPECT_FALSE(grid->cloudsVisible);
    EXPECT_EQ(player->body->solidThreshold, 3);
}

TEST_F(PlayerRoundTest, RocketBootsAndWingsDressTheEffectSprite)
{
    gbxPlayer* player = standingPlayer(300);
    activateCard(kDzCardTypeRocketBoots);
    // Rocket boots place the flame at (10, -10) behind the player, doubled vertically, and start
    // its animation once while it stays hidden.
    EXPECT_TRUE(player->cardEffect->getPosition().equals(Vec2(10, -10)));
    EXPECT_EQ(player->cardEffect->getLocalZOrder(), -2);
    EXPECT_FLOAT_EQ(player->cardEffect->getScaleY(), 2.0f);
    EXPECT_FALSE(player->cardEffect->isVisible()) << "the flame shows only while thrusting";
    EXPECT_EQ(countPlayed("TVL_card_jetpack_flame"), 1);
    // A handle set by hand, which deactivation must key off.
    player->jetpackSound = 7;
    deactivateCard();
    EXPECT_EQ(cues, std::vector<std::string> { "7 keyOff" });

    activateCard(kDzCardTypeWings);
    // Wings reuse the same effect sprite: shown at once, z-order -1, at (16, 16), scale 1, looping
    // the wings' back animation.
    EXPECT_TRUE(player->cardEffect->isVisible());
    EXPECT_EQ(player->cardEffect->getLocalZOrder(), -1);
    EXPECT_TRUE(player->cardEffect->getPosition().equals(Vec2(16, 16)));
    EXPECT_FLOAT_EQ(player->cardEffect->getScaleY(), 1.0f);
    const auto wings = std::find_if(played.begin(), played.end(),
        [](const PlayedAnimation& p) { return p.name == "willy_powerup_icarus_tier_1_back"; });
    ASSERT_NE(wings, played.end());
    EXPECT_TRUE(wings->forever);
    EXPECT_EQ(wings->sprite, player->cardEffect);
}

TEST_F(PlayerRoundTest, TheCyclopsSoundStartsOnceAndStopsAtOnce)
{
    gbxPlayer* player = standingPlayer(300);
    activateCard(kDzCardTypeCyclops);
    // A second activation must not start the sound again; only handle 1 exists to stop, after
    // which the handle is -1.
    activateCard(kDzCardTypeCyclops);
    EXPECT_EQ(countSounds("event:/Cards/cyclops"), 1);
    EXPECT_EQ(player->cyclopsLaser, nullptr);
    deactivateCard();
    EXPECT_EQ(cues, std::vector<std::string> { "1 stop" });
    EXPECT_EQ(player->cyclopsSound, -1);
}

TEST_F(PlayerRoundTest, MiniShrinksBodyAndSpriteKeepingTheFacing)
{
    struct Case {
        float scaleX;
        float miniScaleX;
    };
    // The mini scale keeps the sign of scale X: -2 gives -1, 2 gives 1, and 0 counts as facing
    // right; deactivation doubles it back.
    for (const Case& c : { Case { -2.0f, -1.0f }, Case { 2.0f, 1.0f }, Case { 0.0f, 1.0f } }) {
        SCOPED_TRACE(c.scaleX);
        gbxPlayer* player = standingPlayer(300);
        player->setScaleX(c.scaleX);
        activateCard(kDzCardTypeMini);
        EXPECT_FLOAT_EQ(player->body->box.halfSize.x, 6.5f);
        EXPECT_FLOAT_EQ(player->body->box.halfSize.y, 8.75f);
        EXPECT_FLOAT_EQ(player->spriteScale, 1.0f);
        EXPECT_FLOAT_EQ(player->getScaleY(), 1.0f);
        EXPECT_FLOAT_EQ(player->getScaleX(), c.miniScaleX);
        deactivateCard();
        EXPECT_FLOAT_EQ(player->body->box.halfSize.x, 13.0f);
        EXPECT_FLOAT_EQ(player->getScaleY(), 2.0f);
        EXPECT_FLOAT_EQ(player->getScaleX(), 2.0f * c.miniScaleX);
        player->removeFromParent();
    }
}

TEST_F(PlayerRoundTest, InvisibleHidesAStillPlayerUntilItMoves)
{
    // A fixed random source keeps the run repeatable.
    dzArenaServices::get().random = [] { return 4; };
    gbxPlayer* player = standingPlayer(300);
    activateCard(kDzCardTypeInvisible);
    // One still step hides the player and plays the invisible sound; a second still step must not
    // repeat it.
    step();
    EXPECT_TRUE(player->invisibleShown);
    EXPECT_FALSE(player->cardOverlay->isVisible());
    EXPECT_EQ(countSounds("event:/Cards/invisible"), 1);
    step();
    EXPECT_EQ(countSounds("event:/Cards/invisible"), 1) << "once per stillness";

    // Two round steps of walking reveal the player, show the overlay and switch to the walk
    // animation.
    player->rightHeld = true;
    roundSteps(2);
    EXPECT_FALSE(player->invisibleShown);
    EXPECT_TRUE(player->cardOverlay->isVisible());
    EXPECT_EQ(player->animState, kDzPlayerAnimWalk);

    deactivateCard();
    EXPECT_EQ(countSounds("event:/Cards/invisible"), 2) << "the wear-off sounds it again";
}

TEST_F(PlayerRoundTest, TheMagnetSoundFollowsChangesOnly)
{
    gbxPlayer* player = standingPlayer(300);
    // Only a change of the flag starts or keys off the sound; repeating the same value does
    // nothing.
    player->setMagnetPulling(true);
    player->setMagnetPulling(true);
    EXPECT_EQ(sounds, std::vector<std::string> { "event:/Cards/magnet" });
    player->setMagnetPulling(false);
    player->setMagnetPulling(false);
    EXPECT_EQ(cues, std::vector<std::string> { "1 keyOff" });
    // Handles count from 1, so this second start gets handle 2, which deactivation keys off while
    // clearing the flag.
    player->setMagnetPulling(true);
    deactivateCard();
    EXPECT_FALSE(player->magnetPulling);
    EXPECT_EQ(cues, (std::vector<std::string> { "1 keyOff", "2 keyOff" }));
}

TEST_F(PlayerRoundTest, TheCometChargesInTheFallAndItsLandingWaveCollectsBarrels)
{
    // One-shot animations last a tenth of a second, so the impact outlives
    // its first step.
    dzArenaServices& services = dzArenaServices::get();
    // The wrapper keeps recording and, for each one-shot animation with a real tag, runs a 0.1 s
    // delay under that tag on the sprite, so code that waits on the tag sees it running.
    services.playAnimation
        = [record = services.playAnimation](engine::Sprite* sprite, const std::string& name, bool forever,
              int tag, bool removeWhenDone, float delay) {
              record(sprite, name, forever, tag, removeWhenDone, delay);
              if (!forever && tag != engine::Action::INVALID_TAG) {
                  engine::Action* animation = engine::DelayTime::create(0.1f);
                  animation->setTag(tag);
                  sprite->runAction(animation);
              }
              return true;
          };
    std::vector<dzBarrel*> barrels;
    // Cells 10 and 25 on the floor row, which the wave runs along; 160 is a
    // cell of row 5, off the wave.
    for (int32_t cell : { 10, 25, 160 }) {
        // The body sits over cell + 30 while the cell field keeps the cell the wave tests.
        dzBarrel* barrel = dzBarrel::create(&world, grid->getCellCenter(cell + 30));
        barrel->cell = cell;
        barrel->delegate = &delegate;
        // A negative delay makes the barrel join at the next step; no spawn callback is needed.
        entityWorld->pickupsController.spawnAfterDelay(barrel, -1.0f, nullptr);
        barrels.push_back(barrel);
    }
    // Started above the floor over cell 11, the player falls onto the row that holds the barrels.
    gbxPlayer* player = addPlayer(0, grid->getCellCenter(11).x, 150);
    activateCard(kDzCardTypeShockwave);
    EXPECT_FALSE(player->cardOverlay->isVisible());
    EXPECT_TRUE(player->cardOverlay->getPosition().equals(Vec2(16, 10)));
    EXPECT_EQ(countPlayed("TVL_card_comet_willy_fire"), 1);
    // step alone runs no physics, so the player has not yet moved; earlier sounds are dropped so
    // only the fall's are compared.
    step();
    sounds.clear();

    // Two falling steps show the overlay and start the charge sound.
    roundSteps(2);
    EXPECT_TRUE(player->cardOverlay->isVisible()) << "falling";
    EXPECT_EQ(sounds, std::vector<std::string> { "event:/Cards/cometCharge" });
    const size_t extras = entityWorld->extraEntities.size();
    // The loop ends in the landing step, in which the impact must already have happened.
    while (!player->body->onGround) {
        roundStep();
    }
    EXPECT_EQ(countSounds("event:/Cards/cometImpact"), 1);
    EXPECT_EQ(effects, std::vector<std::string> { "vshake 0.6 20" }) << "the platform wave";
    ASSERT_EQ(entityWorld->extraEntities.size(), extras + 1) << "the impact";
    EXPECT_EQ(entityWorld->extraEntities.back()->getLocalZOrder(), 43);
    EXPECT_EQ(countPlayed("TVL_card_comet_impact"), 1);
    // The body settles on the floor within two steps.
    roundSteps(3);
    EXPECT_FALSE(player->cardOverlay->isVisible());
    EXPECT_EQ(cues, std::vector<std::string> { "1 stop" }) << "the charge stops on the ground";

    // advance runs only the scheduler, so the wave's collection of both floor barrels comes from
    // scheduled actions within 1.5 s.
    advance(1.5f);
    EXPECT_EQ(delegate.collectors, (std::vector<dzSpriteEntity*> { player, player }))
        << "cells 10 and 25, not 160";
}

} // namespace
