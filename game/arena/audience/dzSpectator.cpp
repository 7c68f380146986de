#include "game/arena/audience/dzSpectator.h"

#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/arena/dzArenaServices.h"

namespace {

constexpr unsigned int kIdlePasses = 4;
constexpr int kFadeSteps = 40;
constexpr float kFadeStepSeconds = 1.0f / 20.0f;
const char* const kPuppets[] = { "a", "b", "c", "d" };

int randomValue()
{
    return dzArenaServices::get().random();
}

} // namespace

dzSpectator* dzSpectator::create()
{
    auto* spectator = new dzSpectator();
    if (!spectator->init()) {
        delete spectator;
        return nullptr;
    }
    spectator->autorelease();
    return spectator;
}

dzSpectator::~dzSpectator() = default;

bool dzSpectator::init()
{
    puppet = kPuppets[randomValue() % 4];
    if (!initWithSpriteFrameName("TVL_puppet_" + puppet + "_idle_a_01.png")) {
        return false;
    }
    if (getTexture()) {
        getTexture()->setAliasTexParameters();
    }
    idle();
    fadingIn = true;
    setOpacity(0);
    const float seconds = static_cast<float>(randomValue() % kFadeSteps) * kFadeStepSeconds;
    auto* fade = engine::Sequence::create(engine::FadeTo::create(seconds, 255),
        engine::CallFunc::create([this] { fadingIn = false; }), nullptr);
    fade->setTag(kFadeTag);
    runAction(fade);
    return true;
}

void dzSpectator::idle()
{
    const std::string variant = randomVariant();
    // The fade-in keeps running: an idle pick must not cut it short.
    if (!fadingIn) {
        setOpacity(255);
    }
    stopActionByTag(kAnimationTag);
    playThenIdle("TVL_puppet_" + puppet + "_idle_" + variant, kIdlePasses);
}

void dzSpectator::cheer()
{
    if (fadingIn) {
        return;
    }
    const std::string variant = randomVariant();
    stopActionByTag(kAnimationTag);
    if (!playThenIdle("TVL_puppet_" + puppet + "_cheer_" + variant, 1)) {
        idle();
    }
}

bool dzSpectator::playThenIdle(const std::string& animation, unsigned int passes)
{
    engine::FiniteTimeAction* pass = dzArenaServices::get().animationAction(animation);
    // A pass without duration would come straight back here within the frame.
    if (!pass || !(pass->getDuration() > 0.0f)) {
        return false;
    }
    auto* sequence = engine::Sequence::create(
        engine::Repeat::create(pass, passes), engine::CallFunc::create([this] { idle(); }), nullptr);
    sequence->setTag(kAnimationTag);
    runAction(sequence);
    return true;
}

std::string dzSpectator::randomVariant() const
{
    return randomValue() % 2 == 0 ? "a" : "b";
}
