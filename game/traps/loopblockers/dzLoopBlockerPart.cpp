/*
 * Builds the pieces of a loop blocker. A missing frame is logged. When the part's own frame is
 * missing, init fails; when a child's frame is missing, that child becomes an empty sprite, so the
 * layout is still built. The fixed form's tubes slide out from the base on eased moves that end in
 * igniteTube. igniteTube plays the ignition sound and adds a flame whose start animation hands
 * over to loopFlame for the endless fire.
 */
#include "game/traps/loopblockers/dzLoopBlockerPart.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/actions/ActionEase.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/arena/dzArenaServices.h"

namespace {

// Tube spacing, and the pause between a tube reaching its place and catching fire.
constexpr float kTubeStep = 16.0f;
constexpr float kIgnitionDelay = 0.5f;

bool hasFrame(const char* name)
{
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
        return true;
    }
    engine::logMessage("dzLoopBlockerPart: no frame '%s'", name);
    return false;
}

engine::Sprite* frameSprite(const char* name)
{
    return hasFrame(name) ? engine::Sprite::createWithSpriteFrameName(name) : engine::Sprite::create();
}

} // namespace

dzLoopBlockerPart* dzLoopBlockerPart::create(bool moving)
{
    auto* part = new dzLoopBlockerPart();
    if (!part->initPart(moving)) {
        delete part;
        return nullptr;
    }
    part->autorelease();
    return part;
}

bool dzLoopBlockerPart::initPart(bool moving)
{
    // The moving form is just its image, with no tubes or flame.
    if (moving) {
        return hasFrame("TVL_movingloopblocker_blocker.png")
            && initWithSpriteFrameName("TVL_movingloopblocker_blocker.png");
    }
    if (!hasFrame("TVL_loopblocker_carrier.png") || !initWithSpriteFrameName("TVL_loopblocker_carrier.png")) {
        return false;
    }
    engine::Sprite* detail = frameSprite("TVL_loopblockermoving_part.png");
    detail->setPosition(29.0f, 43.0f);
    addChild(detail);
    for (int k = 0; k < kTubes; ++k) {
        engine::Sprite* tube = frameSprite("TVL_loopblocker_tube.png");
        tube->setPosition(kTubeStep, 0.0f);
        tube->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
        // Tube k starts at (16, 0) and eases to (16, -16k) in k/18 seconds, then waits 0.5 s and
        // ignites. For example, tube 9 arrives at y -144 after 0.5 s and burns from 1.0 s; tube 0
        // moves in zero time and burns after 0.5 s.
        const float slide = static_cast<float>(k) / kTubes;
        tube->runAction(engine::Sequence::create(
            engine::EaseInOut::create(
                engine::MoveTo::create(slide, engine::Vec2(kTubeStep, -kTubeStep * static_cast<float>(k))),
                2.0f),
            engine::DelayTime::create(kIgnitionDelay),
            engine::CallFuncN::create(&dzLoopBlockerPart::igniteTube), nullptr));
        // Z order 18 - k draws each tube above the ones further down the column.
        addChild(tube, kTubes - k);
    }
    return true;
}

void dzLoopBlockerPart::igniteTube(engine::Node* tube)
{
    dzArenaServices::get().playEvent("event:/Traps/loopBlocker/ingnition");
    engine::Sprite* flame = frameSprite("TVL_loopblocker_flame_03.png");
    flame->setPosition(3.0f, 7.0f);
    flame->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    engine::FiniteTimeAction* loop = engine::CallFuncN::create(&dzLoopBlockerPart::loopFlame);
    engine::FiniteTimeAction* start = dzArenaServices::get().animationAction("TVL_loopblocker_fire_start");
    // Without a start animation the flame goes straight to the loop callback.
    flame->runAction(start ? engine::Sequence::create(start, loop, nullptr) : loop);
    tube->addChild(flame);
}

void dzLoopBlockerPart::loopFlame(engine::Node* flame)
{
    // Clears the finished start sequence before the fire loop. If the fire animation is not an
    // ActionInterval, the flame stays still.
    flame->stopAllActions();
    auto* pass = dynamic_cast<engine::ActionInterval*>(
        dzArenaServices::get().animationAction("TVL_loopblocker_fire"));
    if (pass) {
        flame->runAction(engine::RepeatForever::create(pass));
    }
}
