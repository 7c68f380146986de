// gbxPlayer: the power-up cards it wears (activation, the per-step effects of
// the invisible and shockwave cards, deactivation) and the magnet's sound.
#include "game/arena/player/gbxPlayer.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Blink.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/app/cards/dzCardActivation.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/effects/dzOneShotEntity.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/traps/dzTrap.h"
#include "game/arena/grid/dzGrid.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"

#include <algorithm>
#include <string>

using engine::Vec2;

namespace {

// The icon starts blinking this many seconds before the card ends. With a 12 s card it waits 7 s,
// then blinks 5 times over 2 s and 15 times over 3 s.
constexpr float kCardWarningSeconds = 5.0f;
// The clouds card lowers the body's solid threshold from 3 to 2, and deactivation puts 3 back.
constexpr int32_t kDefaultSolidThreshold = 3;
constexpr int32_t kCloudSolidThreshold = 2;
// The z of the comet's landing impact in the entity world.
constexpr int32_t kImpactZ = 43;
const Vec2 kCardSpritePosition(16.0f, 16.0f);
// Half extents of the body box; the mini card halves both, so 13 becomes 6.5.
const Vec2 kHalfBody(13.0f, 17.5f);
const Vec2 kHalfMiniBody(6.5f, 8.75f);

// The card's parameter; a card file without it gets the fallback and a log
// line rather than a nonsense value (-1).
float cardParameter(const dzCardActivation& activation, const char* name, float fallback)
{
    // -1 counts as absent, so a parameter that really is -1 also gets the fallback.
    const float value = activation.getParameter(name);
    if (value != -1.0f) {
        return value;
    }
    engine::logMessage("gbxPlayer: card %d has no '%s' at level %d; using %g",
        static_cast<int>(activation.definition->type), name, activation.levelIndex,
        static_cast<double>(fallback));
    return fallback;
}

} // namespace

void gbxPlayer::onCardActivated(dzCardActivation* activation)
{
    // On a missing activation or definition, nothing changes: the poof, the overlay and activeCard
    // all stay as they were.
    if (!activation || !activation->definition) {
        engine::logMessage("gbxPlayer::onCardActivated: player %d got no card definition", playerIndex);
        return;
    }
    // The poof is reset to a known frame, then plays once under kPoofActionTag.
    poof->setVisible(true);
    poof->stopAllActions();
    showFrame(poof, "TVL_card_poof_04.png");
    dzArenaServices::get().playAnimation(poof, "TVL_card_poof", false, kPoofActionTag, false, 0.0f);

    // The overlay goes back to its default place in front of the player, because rocket boots
    // moves it to z -1 and the comet moves it to (16, 10).
    cardOverlay->setPosition(kCardSpritePosition);
    cardOverlay->setLocalZOrder(1);
    cardOverlay->setVisible(true);

    // A duration of -1 means no end, so no icon is shown and nothing blinks.
    if (activation->duration != -1.0f) {
        // The icon blinks through the card's last five seconds.
        cardIcon->setVisible(true);
        // Stopping the earlier blink keeps a re-activation from running two warning sequences at
        // once.
        cardIcon->stopActionByTag(kCardIconActionTag);
        // For a 3 s card the delay clamps to 0, so blinking starts at once and lasts 5 s, longer
        // than the card itself.
        engine::Action* warning = cardIcon->runAction(engine::Sequence::create(
            engine::DelayTime::create(std::max(0.0f, activation->duration - kCardWarningSeconds)),
            engine::Blink::create(2.0f, 5), engine::Blink::create(3.0f, 15), nullptr));
        warning->setTag(kCardIconActionTag);
    }
    // activeCard is set before the effect starts. animRefresh makes the next updateAnimation apply
    // the new card's overlay even if the state has not changed.
    activeCard = activation->definition->type;
    startCardEffect(activeCard, *activation);
    animRefresh = true;
}

void gbxPlayer::startCardEffect(int32_t card, const dzCardActivation& activation)
{
    dzArenaServices& services = dzArenaServices::get();
    switch (card) {
    case kDzCardTypeShield:
        shieldHits = 0;
        // The value is truncated, so a maxHits of 2.7 allows 2 hits; a missing value allows 1.
        shieldMaxHits = static_cast<int32_t>(cardParameter(activation, "maxHits", 1.0f));
        break;
    case kDzCardTypeMagnet:
        // Missing magnet values fall back to 0.
        magnetRadius = cardParameter(activation, "radius", 0.0f);
        magnetForce = cardParameter(activation, "force_multiplier", 0.0f);
        break;
    case kDzCardTypeGreed:
        coinMultiplier = cardParameter(activation, "coin_multiplier", 1.0f);
        break;
    case kDzCardTypeAthlete:
        // A missing value falls back to the normal run cap, kMaxRunSpeed (245).
        athleteMaxSpeed = cardParameter(activation, "max_move_speed", kMaxRunSpeed);
        break;
    case kDzCardTypeClouds:
        // The clouds are hidden again and the threshold restored in onCardDeactivated.
        if (dzGrid* grid = platformGrid()) {
            grid->setCloudsVisible(true);
        }
        if (body) {
            body->solidThreshold = kCloudSolidThreshold;
        }
        break;
    case kDzCardTypeRocketBoots:
        // The overlay goes behind the player and the flame further behind it, at (10, -10) and
        // stretched to twice its height.
        cardOverlay->setLocalZOrder(-1);
        cardEffect->setPosition(Vec2(10.0f, -10.0f));
        showFrame(cardEffect, "TVL_card_jetpack_effect_02.png");
        services.playAnimation(cardEffect, "TVL_card_jetpack_flame", true, -1, false, 0.0f);
        cardEffect->setLocalZOrder(-2);
        cardEffect->setScaleY(2.0f);
        break;
    case kDzCardTypeCyclops:
        // The sound starts only when no handle is held, and the laser is made only while none
        // exists.
        if (cyclopsSound == -1) {
            cyclopsSound = services.playEvent("event:/Cards/cyclops");
        }
        if (!cyclopsLaser && entityWorld && dzTrapsController::laserMaker) {
            // Facing follows the sign of scaleX. A player at (100, 50) with scaleX -2 gets its
            // laser at (80, 64), aimed at (-1, 0).
            const float facing = getScaleX() < 0.0f ? -1.0f : 1.0f;
            cyclopsLaser = dzTrapsController::laserMaker(entityWorld->trapsController, this,
                Vec2(getPositionX() + 20.0f * facing, getPositionY() + 14.0f), Vec2(facing, 0.0f));
        }
        break;
    case kDzCardTypeWings:
        // Where the jetpack flame may have left it.
        cardEffect->setPosition(kCardSpritePosition);
        cardEffect->setScale(1.0f);
        cardEffect->setLocalZOrder(-1);
        cardEffect->setVisible(true);
        services.playAnimation(cardEffect, "willy_powerup_icarus_tier_1_back", true, -1, false, 0.0f);
        break;
    case kDzCardTypeMini:
        setMini(true);
        break;
    case kDzCardTypeShockwave:
        // The overlay stays hidden here; updateShockwave shows it only while the vertical velocity
        // is negative.
        cardOverlay->setVisible(false);
        showFrame(cardOverlay, "TVL_card_comet_willy_fire_01.png");
        services.playAnimation(cardOverlay, "TVL_card_comet_willy_fire", true, -1, false, 0.0f);
        cardOverlay->setPosition(Vec2(16.0f, 10.0f));
        break;
    default:
        break;
    }
}

void gbxPlayer::setMini(bool mini)
{
    // With mini on, the scale becomes 1 and the box half size (6.5, 8.75). A player with scaleX -2
    // ends up at -1, so it keeps facing left.
    spriteScale = mini ? 1.0f : 2.0f;
    if (body) {
        body->box.halfSize = mini ? kHalfMiniBody : kHalfBody;
    }
    setScaleY(spriteScale);
    // A scale of 0 counts as facing right.
    setScaleX(getScaleX() < 0.0f ? -spriteScale : spriteScale);
}

// Every card's effects are undone whatever was worn. activeCard is read for the mini and invisible
// extras before it is reset.
void gbxPlayer::onCardDeactivated(dzCardActivation* /*activation*/)
{
    // This ends the jetpack flame, the wings and the comet fire.
    for (engine::Sprite* sprite : { cardOverlay, cardEffect }) {
        sprite->setVisible(false);
        sprite->stopAllActions();
    }
    cardIcon->setVisible(false);
    cardIcon->stopActionByTag(kCardIconActionTag);
    if (body) {
        body->solidThreshold = kDefaultSolidThreshold;
    }
    if (dzGrid* grid = platformGrid()) {
        grid->setCloudsVisible(false);
    }
    invisibleShown = false;
    animRefresh = true;
    dropCyclopsLaser();

    // The cyclops and comet sounds stop at once, while the jetpack sound is let finish.
    // setMagnetPulling(false) releases the magnet sound only if pulling was on.
    stopSound(cyclopsSound);
    stopSound(cometSound);
    releaseSound(jetpackSound);
    setMagnetPulling(false);
    setOpacity(255);
    cardOverlay->setOpacity(255);

    if (activeCard == kDzCardTypeMini) {
        setMini(false);
    } else if (activeCard == kDzCardTypeInvisible) {
        dzArenaServices::get().playEvent("event:/Cards/invisible");
    }
    activeCard = kCardNone;
}

void gbxPlayer::setMagnetPulling(bool pulling)
{
    // An unchanged value does nothing, so a call made every step does not restart the sound.
    if (pulling == magnetPulling) {
        return;
    }
    magnetPulling = pulling;
    if (!pulling) {
        releaseSound(magnetSound);
    } else if (magnetSound == -1) {
        magnetSound = dzArenaServices::get().playEvent("event:/Cards/magnet");
    }
}

void gbxPlayer::updateShockwave()
{
    // The charge sound starts once per run of negative vertical velocity and stops when that run
    // ends.
    if (body->velocity.y < 0.0f) {
        if (cometSound == -1) {
            cometSound = dzArenaServices::get().playEvent("event:/Cards/cometCharge");
        }
        cardOverlay->setVisible(true);
    } else {
        stopSound(cometSound);
        cardOverlay->setVisible(false);
    }
    // The impact spawns only on the landing step, when the body is on the ground now but was not
    // on the previous step, 3 points above the player.
    if (body->onGround && !body->wasOnGround && entityWorld) {
        entityWorld->addEntity(dzOneShotEntity::create("TVL_card_comet_impact_01.png",
                                   "TVL_card_comet_impact", getPosition() + Vec2(0.0f, 3.0f)),
            kImpactZ);
    }
}

void gbxPlayer::updateInvisible()
{
    // On the first still step the player shows one of three hidden frames, picked as random() % 3
    // + 1, and plays the sound once. stopAllActions halts every action running on the player, not
    // just its animation.
    if (isHiddenStill()) {
        if (!invisibleShown) {
            invisibleShown = true;
            stopAllActions();
            dzArenaServices& services = dzArenaServices::get();
            showFrame(this, "TVL_willy_invisible_0" + std::to_string(services.random() % 3 + 1) + ".png");
            services.playEvent("event:/Cards/invisible");
        }
        cardOverlay->setVisible(false);
    } else if (invisibleShown) {
        invisibleShown = false;
        cardOverlay->setVisible(true);
        // The hidden frame stays until the animation is applied again.
        animRefresh = true;
    }
}

dzGrid* gbxPlayer::platformGrid() const
{
    // Null when there is no world or its grid is not a dzGrid.
    return world ? dynamic_cast<dzGrid*>(world->grid) : nullptr;
}

void gbxPlayer::dropCyclopsLaser()
{
    // A second call does nothing, because the pointer has already been cleared.
    if (cyclopsLaser) {
        cyclopsLaser->setRemoved(true);
        cyclopsLaser = nullptr;
    }
}
