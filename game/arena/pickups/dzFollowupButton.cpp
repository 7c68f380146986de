/*
 * Drives a floor button's press-and-hold cycle. collect is called on each step a player touches
 * the button: it marks the button pressed and touched and shows the down frame. Once holdClock
 * equals holdTime, it reports the press, locks the button for kLockTime and restarts the
 * cool-down. update advances holdClock while touches keep coming, releases the button on the first
 * step without one, and runs the cool-down only while the button is not pressed. collect and
 * update thus alternate through the touched flag. setColour and lightUp pick frames and sounds by
 * colour.
 */
#include "game/arena/pickups/dzFollowupButton.h"

#include "engine/foundation/Vector.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/app/dzGameSetup.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/hud/dzTimer.h"

namespace {

// Played both when a press starts and when the button is released.
constexpr const char* kPressSound = "event:/Campaign/SimonSays/SS_buttonPress";
constexpr const char* kBlankFrame = "TVL_emptyPixel.png";
constexpr float kBodyWidth = 30.0f;
constexpr float kBodyHeight = 17.0f;
// dzTimer's filling mode.
constexpr int32_t kClockFilling = 0;

} // namespace

dzFollowupButton* dzFollowupButton::create(const engine::Vec2& position, gbxWorld* world)
{
    auto* button = new dzFollowupButton();
    if (!button->initWithPosition(position, world)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

const char* dzFollowupButton::colourNameOf(int32_t colour)
{
    static const char* const kNames[] = { "red", "yellow", "blue", "green" };
    // Red to Green are 0 to 3, the same order as the table, so the colour is the index.
    return colour >= Red && colour <= Green ? kNames[colour] : nullptr;
}

std::string dzFollowupButton::colourSound(int32_t colour)
{
    static const char* const kCapitalised[] = { "Red", "Yellow", "Blue", "Green" };
    if (colour < Red || colour > Green) {
        return {};
    }
    // For example, Yellow gives "event:/Campaign/SimonSays/buttonWonYellow".
    return std::string("event:/Campaign/SimonSays/buttonWon") + kCapitalised[colour];
}

bool dzFollowupButton::initWithPosition(const engine::Vec2& position, gbxWorld* physicsWorld)
{
    colour = Blue;
    colourName = colourNameOf(Blue);
    locked = false;
    cooldown = kCooldown;
    // Longer than the cool-down, so the first press is taken at once.
    cooldownClock = kCooldown + 1.0f;
    // colourName was set just above, because the frame name is built from it.
    if (!initWithFrameName("TVL_challenge_button_up_" + colourName + ".png", physicsWorld)) {
        return false;
    }
    // The result is not needed; without a world the button simply has no body.
    takeBody(kBodyWidth, kBodyHeight, 1.0f);
    setPosition(position);
    type = kDzPickupButton;

    light = createDecoration("TVL_button_light.png");
    light->setPosition(8.0f, 0.0f);
    light->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    // Transparent until lightUp shows it.
    light->setOpacity(0);
    addChild(light);

    // attachClock sets draining mode with duration holdTime, which is still 0 here. Switching to
    // filling makes the dial grow as the hold advances. The clock starts hidden.
    if (dzTimer* clock = attachClock(holdTime, engine::Vec2(9.0f, 33.0f), false)) {
        clock->mode = kClockFilling;
        clock->setProgress(0.0f);
    }
    return true;
}

void dzFollowupButton::showFrame(const char* state)
{
    if (engine::SpriteFrame* frame
        = findFrame(std::string("TVL_challenge_button_") + state + "_" + colourName + ".png")) {
        setSpriteFrame(frame);
    }
}

void dzFollowupButton::showHold(float fraction)
{
    if (dzTimer* clock = getClock()) {
        clock->setProgress(fraction);
    }
}

void dzFollowupButton::setColour(int32_t newColour)
{
    const char* name = colourNameOf(newColour);
    if (newColour == colour || !name) {
        return;
    }
    colour = newColour;
    colourName = name;
    // Blanking the overlay keeps the old colour's light frame from showing.
    if (engine::SpriteFrame* blank = findFrame(kBlankFrame)) {
        light->setSpriteFrame(blank);
    }
    showFrame("up");
}

void dzFollowupButton::lightUp(float delay, float duration)
{
    if (engine::SpriteFrame* blank = findFrame(kBlankFrame)) {
        light->setSpriteFrame(blank);
    }
    light->setOpacity(255);
    const std::string sound = colourSound(colour);
    // The setup's arena number is sent one higher, so arena 2 is sent as 3.
    const float arena = static_cast<float>(currentGameSetup.arena + 1);
    engine::Vector<engine::FiniteTimeAction*> steps;
    steps.pushBack(engine::DelayTime::create(delay));
    // sound and arena are captured by value because the lambda runs delay seconds later.
    steps.pushBack(engine::CallFunc::create([this, sound, arena] {
        dzArenaServices::get().playEventAt(sound, { { "arena", arena } }, 0.0f);
        light->setOpacity(255);
    }));
    // Without an animation, the overlay keeps the blank frame for the duration.
    if (engine::FiniteTimeAction* animation
        = dzArenaServices::get().animationAction("TVL_followup_button_" + colourName + "_lightup")) {
        steps.pushBack(animation);
    }
    steps.pushBack(engine::DelayTime::create(duration));
    steps.pushBack(engine::CallFunc::create([this] { light->setOpacity(0); }));
    light->runAction(engine::Sequence::create(steps));
}

void dzFollowupButton::collect(dzSpriteEntity* by)
{
    // Any gate that is closed drops the touch entirely, so touched stays false and the next update
    // releases the button.
    if (!pressable || locked || cooldownClock < cooldown) {
        return;
    }
    showFrame("down");
    // The press sound plays only on the first touch of a press, not on every step the player
    // stands on it.
    if (!touched && !pressed) {
        dzArenaServices::get().playEvent(kPressSound);
    }
    pressed = true;
    touched = true;
    if (dzTimer* clock = getClock()) {
        clock->setVisible(true);
    }
    // The update clamps the hold clock to holdTime, so a complete hold is exact.
    if (holdClock == holdTime) {
        holdClock = 0.0f;
        // After a counted press, the player still standing on the button is refused by the
        // cool-down check. The next update therefore releases the button, and only then does
        // cooldownClock count back up to 3 s.
        cooldownClock = 0.0f;
        showHold(0.0f);
        locked = true;
        scheduleOnce(schedule_selector(dzFollowupButton::unlock), kLockTime);
        dzPickup::collect(by);
    }
}

void dzFollowupButton::unlock(float /*dt*/)
{
    locked = false;
}

void dzFollowupButton::release()
{
    showFrame("up");
    holdClock = 0.0f;
    if (dzTimer* clock = getClock()) {
        clock->setVisible(false);
    }
    showHold(0.0f);
    dzArenaServices::get().playEvent(kPressSound);
    pressed = false;
}

void dzFollowupButton::update(float dt)
{
    dzPickup::update(dt);
    if (!pressed) {
        if (cooldownClock < cooldown) {
            cooldownClock += dt;
        }
        return;
    }
    // collect sets touched and each update clears it, so false here means no accepted touch since
    // the last update.
    if (!touched) {
        // A new press starts its hold from zero.
        release();
        return;
    }
    if (holdClock < holdTime) {
        holdClock += dt;
        showHold(holdClock / holdTime);
    } else {
        // Clamping makes collect's exact equality test succeed once the hold is complete.
        holdClock = holdTime;
        showHold(1.0f);
    }
    touched = false;
}
