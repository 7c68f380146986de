/*
 * Builds the radial clock and runs it. init stacks the background, a radial ProgressTimer over the
 * dial sprite and the shadow. start arms the clock; each update from the owner advances elapsed
 * and drives the dial through showPercentage, which maps the percentage according to mode. Once
 * elapsed reaches duration, finish stops the clock and runs the completion once.
 */
#include "game/arena/hud/dzTimer.h"

#include "engine/foundation/Log.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/ProgressTimer.h"
#include "engine/scenegraph/Sprite.h"

#include <utility>

namespace {

constexpr const char* kBackgroundFrame = "TVL_clock_bg.png";
constexpr const char* kFillFrame = "TVL_clock_fill.png";
constexpr const char* kShadowFrame = "TVL_clock_shadow.png";

} // namespace

dzTimer* dzTimer::create()
{
    auto* timer = new dzTimer();
    if (!timer->init()) {
        delete timer;
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

dzTimer::~dzTimer() = default;

bool dzTimer::init()
{
    if (!Node::init()) {
        return false;
    }
    background = engine::Sprite::createWithSpriteFrameName(kBackgroundFrame);
    engine::Sprite* dial = engine::Sprite::createWithSpriteFrameName(kFillFrame);
    shadow = engine::Sprite::createWithSpriteFrameName(kShadowFrame);
    // The log names the first missing frame, in background, dial, shadow order.
    if (!background || !dial || !shadow) {
        engine::logMessage("dzTimer: cannot build the clock: frame '%s' is missing",
            !background ? kBackgroundFrame : (!dial ? kFillFrame : kShadowFrame));
        return false;
    }
    addChild(background);

    dial->getTexture()->setAliasTexParameters();
    fill = engine::ProgressTimer::create(dial);
    fill->setType(engine::ProgressTimer::Type::RADIAL);
    // The dial starts at 0 % in every mode; a draining clock shows empty until its first update.
    fill->setPercentage(0.0f);
    fill->setPosition(engine::Vec2(0.0f, -2.5f));
    addChild(fill);

    addChild(shadow);
    return true;
}

void dzTimer::start(Completion completion)
{
    elapsed = 0.0f;
    // The old completion goes before the new one is stored.
    onFinished = nullptr;
    onFinished = std::move(completion);
    running = 1;
}

void dzTimer::setProgress(float fraction)
{
    showPercentage(fraction * 100.0f);
}

void dzTimer::update(float dt)
{
    if (running != 1) {
        return;
    }
    // Example: duration 1 and dt 0.4 show 0, 40 and 80 % while elapsed goes to 0.4, 0.8, 1.2. The
    // fourth call shows 100 % and finishes. With duration 0 the first update finishes without
    // dividing.
    if (elapsed < duration) {
        showPercentage(elapsed / duration * 100.0f);
        elapsed += dt;
        return;
    }
    showPercentage(100.0f);
    finish();
}

void dzTimer::finish()
{
    // A stopped timer ignores finish, so the completion never runs twice.
    if (running != 1) {
        return;
    }
    elapsed = 0.0f;
    // Cleared before the callback, so a start made inside the completion leaves the timer running.
    running = 0;
    if (onFinished) {
        // Moved out first: the completion may start the timer again.
        Completion completion = std::move(onFinished);
        // A moved-from function's state is unspecified, so it is cleared explicitly.
        onFinished = nullptr;
        completion(this);
    }
}

void dzTimer::showPercentage(float filled)
{
    // Any mode other than 0 or 1 leaves the dial untouched.
    if (mode == 0) {
        fill->setPercentage(filled);
    } else if (mode == 1) {
        fill->setPercentage(100.0f - filled);
    }
}
