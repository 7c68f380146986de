/*
 * Builds and runs the sweeper carrier. Init gives both speeds the direction's sign, builds a
 * hidden beam of stacked segment sprites and places the hit box. When the base reports arrival,
 * onArrived plays the charge animation and then calls startSweep, which switches to moveSpeed,
 * clears warmingUp, shows the beam and starts the travel sound. updateActive moves the carrier by
 * speed each active step, and update first moves the box to the carrier's x. overlaps reports
 * players only once warmingUp is 0 and the carrier is active.
 */
#include "game/traps/sweeper/dzTrapCarrierSweeper.h"

#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/physics/gbxMovableObject.h"

namespace {

constexpr const char* kBodyFrame = "TVL_sweeper_body_charge_01.png";
constexpr const char* kSegmentFrame = "TVL_sweeper_beam_charge_01.png";
constexpr float kShakeSeconds = 0.6f;
constexpr int32_t kShakeAmplitude = 20;
constexpr float kFlashSeconds = 1.0f / 30.0f;
// The beam's seven segments, 48 points apart, one per kSegments.
constexpr float kSegmentY[] = { 48.0f, 0.0f, -48.0f, -96.0f, -144.0f, -192.0f, -240.0f };
constexpr int32_t kStandStill = 3;

} // namespace

dzTrapCarrierSweeper* dzTrapCarrierSweeper::create(const dzCarrierSpawnInfo* info)
{
    auto* sweeper = new dzTrapCarrierSweeper();
    if (!sweeper->initWithSpawnInfo(info)) {
        delete sweeper;
        return nullptr;
    }
    sweeper->autorelease();
    return sweeper;
}

dzTrapCarrierSweeper::~dzTrapCarrierSweeper()
{
    // Stops the travel sound only when startSweep started one.
    if (travelSound != -1) {
        dzArenaServices::get().stopEvent(travelSound);
        travelSound = -1;
    }
}

bool dzTrapCarrierSweeper::initWithSpawnInfo(const dzCarrierSpawnInfo* info)
{
    if (!initCarrier(kBodyFrame, info)) {
        return false;
    }
    travelSound = -1;
    motion = kStandStill;
    // The reverse tag makes both speeds negative, e.g. a "carrierMoveSpeed" of 300 moves it at
    // -300 points/s, to the left.
    const float sign = getTag() == kDzTrapTypeSweeperReverse ? -1.0f : 1.0f;
    moveSpeed = sign * getParameter("carrierMoveSpeed");
    // The creeping speed until startSweep swaps in moveSpeed.
    speed = sign * getParameter("carrierWarmingUpSpeed");
    // Read for the cart's sake: the charge lasts as long as its animation.
    getParameter("carrierWarmingUpDuration");
    warmingUp = 1;
    fixedTarget = true;
    moveState = kDzCarrierEntering;

    // An empty-pixel sprite holds the segments, so showing or hiding it shows or hides the whole
    // beam.
    beam = createFrameSprite("TVL_emptyPixel.png");
    beam->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    beam->setPosition(33.0f, -12.0f);
    addChild(beam, -1);
    for (float y : kSegmentY) {
        engine::Sprite* segment = createFrameSprite(kSegmentFrame);
        segment->setDrawWrapCopy(true);
        segment->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        segment->setOpacity(255);
        segment->setPosition(0.0f, y);
        beam->addChild(segment);
    }
    // Hidden until startSweep.
    beam->setVisible(false);

    // Only the box's x is refreshed later; its y stays at the rail where init found it, and the
    // box is symmetric round it, so the bottom-rail turn needs no change to it.
    hitBox.centre = getPosition();
    hitBox.halfSize = engine::Vec2(kHalfWidth, kHalfHeight);
    if (isBottom == 1) {
        setRotation(180.0f);
    }
    return true;
}

void dzTrapCarrierSweeper::onArrived()
{
    engine::FiniteTimeAction* charge = dzArenaServices::get().animationAction("TVL_sweeper_body_charge");
    engine::FiniteTimeAction* start = engine::CallFunc::create([this] { startSweep(); });
    // Without the charge animation the sweep starts at once; the callback runs as an action on
    // this carrier.
    runAction(charge ? engine::Sequence::create(charge, start, nullptr) : start);
    dzArenaServices::get().playEvent("event:/Traps/sweeper/charge");
}

void dzTrapCarrierSweeper::startSweep()
{
    // Puts back the body frame the charge animation left changed.
    if (engine::SpriteFrame* frame = findFrame(kBodyFrame)) {
        setSpriteFrame(frame);
    }
    // Both screen effects are optional callbacks on the entity world.
    if (entityWorld && entityWorld->startShake) {
        entityWorld->startShake(kShakeSeconds, kShakeAmplitude);
    }
    if (entityWorld && entityWorld->flashScreen) {
        entityWorld->flashScreen(kFlashSeconds, engine::Color3B(255, 255, 255));
    }
    beam->setVisible(true);
    playOnSegments("TVL_sweeper_start");
    speed = moveSpeed;
    // From here overlaps can report hits.
    warmingUp = 0;
    travelSound = dzArenaServices::get().playEvent("event:/Traps/sweeper/travel");
}

void dzTrapCarrierSweeper::playOnSegments(const char* animation)
{
    for (engine::Node* segment : beam->getChildren()) {
        // Earlier animations are stopped so a new ripple replaces the running loop instead of
        // stacking with it.
        segment->stopAllActions();
        engine::FiniteTimeAction* loop = engine::CallFuncN::create(&dzTrapCarrierSweeper::loopBeamSegment);
        engine::FiniteTimeAction* once = dzArenaServices::get().animationAction(animation);
        segment->runAction(once ? engine::Sequence::create(once, loop, nullptr) : loop);
    }
}

void dzTrapCarrierSweeper::loopBeamSegment(engine::Node* segment)
{
    auto* pass
        = dynamic_cast<engine::ActionInterval*>(dzArenaServices::get().animationAction("TVL_sweeper_loop"));
    if (pass) {
        segment->runAction(engine::RepeatForever::create(pass));
    }
}

void dzTrapCarrierSweeper::update(float dt)
{
    // x is taken before the base step moves the carrier, so the box lags one step behind.
    hitBox.centre.x = getPositionX();
    dzTrapCarrier::update(dt);
}

void dzTrapCarrierSweeper::updateActive(float dt)
{
    setPositionX(getPositionX() + speed * dt);
    dzTrapCarrier::updateActive(dt);
}

bool dzTrapCarrierSweeper::overlaps(dzSpriteEntity* other)
{
    // The body is checked for null before its box is read.
    if (warmingUp != 0 || moveState != kDzCarrierActive || !other || other->kind != kDzEntityKindPlayer
        || !other->body || !gbxAABB::overlaps(hitBox, other->body->box)) {
        return false;
    }
    // Every reported hit restarts the ripple on all segments, cutting their loop short.
    playOnSegments("TVL_sweeper_ripple");
    return true;
}
