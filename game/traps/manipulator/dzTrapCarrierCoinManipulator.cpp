/*
 * Runs the barrel manipulator carrier, which stands still and cycles through idle, warning, attack
 * and recover on durations mostly taken from its parameters. Its children are a hidden dissolve
 * cloud, a transparent barrel and a glass, placed per rail; on the bottom rail the whole carrier
 * is turned. During warning it jitters around a held x, and every live barrel gets a countdown
 * clock and a shake. Attack shows its own barrel and sends the hide event; recover hides the
 * barrel again, sends the reposition event and plays the cloud. An event_barrel_grabbed received
 * while it is in the scene restarts the cycle from idle.
 */
#include "game/traps/manipulator/dzTrapCarrierCoinManipulator.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Vector.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/pickups/dzBarrel.h"

namespace {

constexpr int32_t kStandStill = 3;
constexpr int kChildTag = 1;
// A shake pass has 20 rounds of two 1/30 s waits, about 1.33 s in all.
constexpr int kShakeRounds = 20;
constexpr float kShakeStep = 1.0f / 30.0f;
// Where the countdown clock is placed on each barrel.
const engine::Vec2 kClockPosition(8.0f, 24.0f);

// Cloud, barrel and glass in the carrier's space: top rail, bottom rail.
struct ChildPlace {
    const char* frame;
    float x;
    float topY;
    float bottomY;
};
constexpr ChildPlace kCloud { "TVL_barrelmanipulator_dissolvecloud_01.png", 40.0f, 9.0f, 15.0f };
constexpr ChildPlace kBarrel { "TVL_barrel.png", 40.0f, 7.0f, 13.0f };
constexpr ChildPlace kGlass { "TVL_barrelmanipulator_glass.png", 40.0f, 5.0f, 11.0f };

int randomBelow(int modulus)
{
    // Remainder of the services' random value; modulus must not be zero. For a non-negative value,
    // randomBelow(10) - 5 spans -5 to 4.
    return dzArenaServices::get().random() % modulus;
}

} // namespace

dzTrapCarrierCoinManipulator* dzTrapCarrierCoinManipulator::create(const dzCarrierSpawnInfo* info)
{
    auto* carrier = new dzTrapCarrierCoinManipulator();
    if (!carrier->initWithSpawnInfo(info)) {
        delete carrier;
        return nullptr;
    }
    carrier->autorelease();
    return carrier;
}

bool dzTrapCarrierCoinManipulator::initWithSpawnInfo(const dzCarrierSpawnInfo* info)
{
    // A null info counts as the top rail.
    const bool bottom = info && info->isBottom == 1;
    if (!initCarrier(
            bottom ? "TVL_barrelmanipulator_carrier_bottom.png" : "TVL_barrelmanipulator_carrier.png",
            info)) {
        return false;
    }
    width = kWidth;
    motion = kStandStill;
    idleDuration = getParameter("carrierIdleStateDuration");
    warningDuration = getParameter("carrierWarningStateDuration");
    attackDuration = getParameter("carrierAttackStateDuration");
    recoverDuration = kRecoverSeconds;

    // Each child is centred at x 40, anchored at its bottom, placed at its rail's y, and uses
    // alias filtering on its texture.
    auto makeChild = [this, bottom](const ChildPlace& place) {
        engine::Sprite* sprite = createFrameSprite(place.frame);
        sprite->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        sprite->setTag(kChildTag);
        sprite->setPosition(place.x, bottom ? place.bottomY : place.topY);
        if (engine::Texture2D* texture = sprite->getTexture()) {
            texture->setAliasTexParameters();
        }
        addChild(sprite);
        return sprite;
    };
    cloudSprite = makeChild(kCloud);
    cloudSprite->setVisible(false);
    barrelSprite = makeChild(kBarrel);
    barrelSprite->setOpacity(0);
    glassSprite = makeChild(kGlass);
    // The bottom carrier is turned 180 degrees, and its children turn with it.
    if (bottom) {
        setRotation(180.0f);
    }
    return true;
}

void dzTrapCarrierCoinManipulator::onEnter()
{
    dzTrapCarrier::onEnter();
    // Registers only once. onExit removes the listener, so the captured this is not called after
    // exit.
    if (!barrelGrabbedListener) {
        barrelGrabbedListener = engine::EventListenerCustom::create(
            "event_barrel_grabbed", [this](engine::EventCustom*) { onBarrelGrabbed(); });
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(barrelGrabbedListener, this);
    }
}

void dzTrapCarrierCoinManipulator::onExit()
{
    dzTrapCarrier::onExit();
    if (barrelGrabbedListener) {
        getEventDispatcher()->removeEventListener(barrelGrabbedListener);
        barrelGrabbedListener = nullptr;
    }
}

void dzTrapCarrierCoinManipulator::onBarrelGrabbed()
{
    // A grabbed barrel cancels the cycle: the phase returns to idle with every clock at zero.
    phase = kDzCarrierIdle;
    idleClock = 0.0f;
    attackClock = 0.0f;
    recoverClock = 0.0f;
    warningClock = 0.0f;
}

void dzTrapCarrierCoinManipulator::update(float dt)
{
    dzTrapCarrier::update(dt);
    if (phase == kDzCarrierWarning) {
        // On entering warning the current x is held. Each warning frame moves the carrier to the
        // held x plus -5 to 4, and the first frame after warning puts it back.
        if (!jittering) {
            heldX = getPositionX();
            jittering = true;
        }
        setPositionX(heldX + static_cast<float>(randomBelow(10) - 5));
    } else if (jittering) {
        setPositionX(heldX);
        jittering = false;
    }
}

void dzTrapCarrierCoinManipulator::onWarningPhase()
{
    if (!entityWorld) {
        return;
    }
    // Treats every barrel from the controller as a dzBarrel. Removed or exploded ones get no clock
    // or shake.
    for (dzPickup* pickup : entityWorld->pickupsController.getBarrels()) {
        auto* barrel = static_cast<dzBarrel*>(pickup);
        if (barrel->removed || barrel->exploded) {
            continue;
        }
        barrel->restartClock(warningDuration, kClockPosition);
        shakeBarrel(barrel);
    }
}

void dzTrapCarrierCoinManipulator::shakeBarrel(engine::Node* barrel)
{
    // Offsets are drawn once here, so the endless repeat plays the same left-right pattern of 0 to
    // 3 points around the barrel's position when warning starts.
    const engine::Vec2 origin = barrel->getPosition();
    engine::Vector<engine::FiniteTimeAction*> moves;
    for (int round = 0; round < kShakeRounds; ++round) {
        moves.pushBack(
            engine::MoveTo::create(0.0f, origin - engine::Vec2(static_cast<float>(randomBelow(4)), 0.0f)));
        moves.pushBack(engine::DelayTime::create(kShakeStep));
        moves.pushBack(
            engine::MoveTo::create(0.0f, origin + engine::Vec2(static_cast<float>(randomBelow(4)), 0.0f)));
        moves.pushBack(engine::DelayTime::create(kShakeStep));
    }
    barrel->runAction(engine::RepeatForever::create(engine::Sequence::create(moves)));
}

void dzTrapCarrierCoinManipulator::onAttackPhase()
{
    // Shows its own barrel at full opacity while the hide event goes to listeners. Shake and flash
    // run only when their hooks are set.
    barrelSprite->stopAllActions();
    barrelSprite->setOpacity(255);
    getEventDispatcher()->dispatchCustomEvent("event_cart_barrelmanipulator_hide_barrel", this);
    if (entityWorld) {
        if (entityWorld->startShake) {
            entityWorld->startShake(kShakeSeconds, kShakeAmplitude);
        }
        if (entityWorld->flashScreen) {
            entityWorld->flashScreen(kFlashSeconds, engine::Color3B::WHITE);
        }
    }
    dzArenaServices::get().playEvent("event:/Traps/barrelManipulator/manipulate");
}

void dzTrapCarrierCoinManipulator::onRecoverPhase()
{
    // Hides the barrel again and makes the cloud visible before its dissolve animation plays.
    barrelSprite->stopAllActions();
    barrelSprite->setOpacity(0);
    getEventDispatcher()->dispatchCustomEvent("event_cart_barrelmanipulator_reposition_barrel", this);
    cloudSprite->setVisible(true);
    dzArenaServices::get().playAnimation(
        cloudSprite, "TVL_barrelmanipulator_dissolvecloud", false, engine::Node::INVALID_TAG, false, 0.0f);
}
