/*
 * Builds and runs the floor button. collect sets touched and the presser for each accepted touch,
 * and update clears touched each step, so a hold lasts only while touches arrive between updates.
 * A step without a touch releases the button. explode removes the clock and the shine, plays the
 * type's explosion, and update removes the button when the explosion action ends.
 */
#include "game/arena/pickups/dzButton.h"

#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/hud/dzTimer.h"
#include "game/arena/player/gbxPlayer.h"

namespace {

constexpr float kShinePause = 1.0f;

// Any other type returns null, and setType then keeps the current stem.
const char* stemOf(int32_t type)
{
    switch (type) {
    case 0:
        return "TVL_mp_button_a";
    case 1:
        return "TVL_mp_button_b";
    case dzButton::kAnybody:
        return "TVL_mp_button_c";
    default:
        return nullptr;
    }
}

// Every type other than 0 and 1 uses the yellow explosion.
const char* explosionOf(int32_t type)
{
    switch (type) {
    case 0:
        return "TVL_button_explode_blue";
    case 1:
        return "TVL_button_explode_red";
    default:
        return "TVL_button_explode_yellow";
    }
}

} // namespace

dzButton* dzButton::create(const engine::Vec2& position, gbxWorld* world)
{
    auto* button = new dzButton();
    if (!button->initWithWorld(position, world)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool dzButton::initWithWorld(const engine::Vec2& position, gbxWorld* physicsWorld)
{
    // Until setType runs, the frames come from type 0's stem, although buttonType starts at
    // kAnybody.
    baseName = stemOf(0);
    if (!initWithFrameName(baseName + "_up.png", physicsWorld)) {
        return false;
    }
    takeBody(30.0f, 17.0f, 1.0f);
    setPosition(position);
    type = kDzPickupButton;

    shine = createDecoration("TVL_emptyPixel.png");
    shine->setPosition(8.0f, 6.5f);
    addChild(shine);
    // The shine plays the animation, then waits kShinePause, over and over; without the animation
    // the shine stays an empty pixel.
    if (engine::FiniteTimeAction* pass = dzArenaServices::get().animationAction("TVL_button_shine")) {
        engine::Action* loop = engine::RepeatForever::create(
            engine::Sequence::create(pass, engine::DelayTime::create(kShinePause), nullptr));
        loop->setTag(kShineTag);
        shine->runAction(loop);
    }

    // The clock starts empty and is not started here; the managers drive its dial.
    if (dzTimer* timer = attachClock()) {
        timer->duration = fillDuration;
        timer->mode = 0;
        timer->setProgress(0.0f);
        timer->setPosition(7.5f, 33.0f);
    }
    return true;
}

dzTimer* dzButton::clock() const
{
    return static_cast<dzTimer*>(attachedNode);
}

void dzButton::showFrame(const char* suffix)
{
    if (engine::SpriteFrame* frame = findFrame(baseName + suffix)) {
        setSpriteFrame(frame);
    }
}

void dzButton::setType(int32_t newType)
{
    buttonType = newType;
    if (const char* stem = stemOf(newType)) {
        baseName = stem;
    }
    showFrame("_up.png");
}

void dzButton::collect(dzSpriteEntity* by)
{
    const auto* player = dynamic_cast<const gbxPlayer*>(by);
    if (!player || player->stunned || exploded) {
        return;
    }
    const int32_t index = player->playerIndex;
    // Example: while player 0 holds it, player 1's touch is ignored; a type-1 button ignores
    // player 0 even when nobody holds it.
    if ((presser != kNobody && presser != index) || (buttonType != kAnybody && buttonType != index)) {
        return;
    }
    // The press sound plays only on a fresh press, not on each step of a hold.
    if (!touched && presser == kNobody) {
        dzArenaServices::get().playEvent("event:/Other/MultiPlayer/mp_buttonPress");
    }
    showFrame("_down.png");
    presser = index;
    touched = true;
}

void dzButton::update(float dt)
{
    dzPickup::update(dt);
    if (exploded) {
        removeAfterAction(kExplodeTag);
        return;
    }
    // A holder with no touch since the last update has stepped off.
    if (presser != kNobody && !touched) {
        showFrame("_up.png");
        dzArenaServices::get().playEvent("event:/Other/MultiPlayer/mp_buttonRelease");
        presser = kNobody;
    }
    touched = false;
}

void dzButton::explode()
{
    if (exploded) {
        return;
    }
    // Cleared so that nothing reads a holder after the button has broken.
    presser = kNobody;
    if (attachedNode) {
        attachedNode->removeFromParent();
        attachedNode = nullptr;
    }
    dzArenaServices::get().playEvent("event:/Other/MultiPlayer/mp_buttonWin");
    shine->stopAllActions();
    shine->setVisible(false);
    // The explosion frames are larger than the button.
    setPosition(getPosition() + engine::Vec2(-8.0f, 55.0f));
    releaseBody();
    exploded = true;
    playLastAnimation(explosionOf(buttonType), kExplodeTag);
}
