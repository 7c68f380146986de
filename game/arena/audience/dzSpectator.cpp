/*
 * Builds one crowd puppet. init picks a puppet at random, builds retained idle and cheer sequences
 * from the arena services' animations, starts idling and fades in. Each sequence ends by calling
 * idle, which picks the next idle variant, so the spectator loops through idles until cheer
 * interrupts it with one cheer pass. The destructor releases every sequence that was built.
 */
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
// With 40 steps the fade takes 0, 0.05 and so on, up to 1.95 seconds.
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

dzSpectator::~dzSpectator()
{
    // Animations that were missing left null slots, hence the check.
    for (auto& copy : _plays) {
        for (engine::Sequence* play : copy) {
            if (play) {
                play->release();
            }
        }
    }
}

bool dzSpectator::init()
{
    puppet = kPuppets[randomValue() % 4];
    if (!initWithSpriteFrameName("TVL_puppet_" + puppet + "_idle_a_01.png")) {
        return false;
    }
    if (getTexture()) {
        getTexture()->setAliasTexParameters();
    }
    // idle runs while fadingIn is still false and sets full opacity, so setOpacity(0) must come
    // after it for the fade to start from transparent.
    buildPlays();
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

void dzSpectator::buildPlays()
{
    const char* const kinds[kAnimationCount] = { "_idle_a", "_idle_b", "_cheer_a", "_cheer_b" };
    for (int animation = 0; animation < kAnimationCount; ++animation) {
        animationNames[animation] = "TVL_puppet_" + puppet + kinds[animation];
        engine::FiniteTimeAction* pass = dzArenaServices::get().animationAction(animationNames[animation]);
        // A pass without duration would come straight back here within the frame.
        if (!pass || !(pass->getDuration() > 0.0f)) {
            continue;
        }
        // Idle animations repeat four passes before the next pick; cheers play once.
        auto* passes = engine::Repeat::create(pass, animation < kCheerA ? kIdlePasses : 1);
        for (auto& copy : _plays) {
            // Each copy gets its own sequence. The retain belongs to the spectator and is released
            // in the destructor.
            copy[animation]
                = engine::Sequence::create(passes, engine::CallFunc::create([this] { idle(); }), nullptr);
            copy[animation]->setTag(kAnimationTag);
            copy[animation]->retain();
        }
    }
}

void dzSpectator::idle()
{
    const int variant = randomVariant();
    // The fade-in keeps running: an idle pick must not cut it short.
    if (!fadingIn) {
        setOpacity(255);
    }
    // Stops whichever idle or cheer play is running; the fade-in has another tag and keeps going.
    stopActionByTag(kAnimationTag);
    playThenIdle(kIdleA + variant);
}

void dzSpectator::cheer()
{
    if (fadingIn) {
        return;
    }
    const int variant = randomVariant();
    stopActionByTag(kAnimationTag);
    // When that cheer variant has no animation, the spectator falls back to idling.
    if (!playThenIdle(kCheerA + variant)) {
        idle();
    }
}

bool dzSpectator::playThenIdle(int animation)
{
    // Switching copies first means the play whose last step called idle is not the one started
    // again.
    _copy ^= 1;
    engine::Sequence* play = _plays[_copy][animation];
    if (!play) {
        return false;
    }
    playing = animation;
    runAction(play);
    return true;
}

int dzSpectator::randomVariant() const
{
    // Comparing the remainder with 0 also maps a negative odd value to 1.
    return randomValue() % 2 == 0 ? 0 : 1;
}
